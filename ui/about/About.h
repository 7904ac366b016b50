#pragma once

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About box: the program's name, version and a short text on using the viewer. It is
// created once at start-up and shown modally again and again; what the user types into
// the text box stays until the program ends.
class TAboutBox : public QDialog {
public:
    static constexpr int kClientWidth = 298;
    static constexpr int kClientHeight = 252;

    explicit TAboutBox(QWidget* parent = nullptr);

    // The six lines the text box starts with.
    static QStringList HelpLines();

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};
