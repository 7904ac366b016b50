#pragma once

#include <QWidget>

class BackgroundPass;
class QLabel;
class QProgressBar;
class QPushButton;

// The contact sheet's line for a pass over every entry while it runs: what it looks for,
// how far it came (a bar, and "12,288 of 69,917" for screen readers), and a Stop button.
// Hidden while no pass runs.
class PassProgress : public QWidget {
    Q_OBJECT

public:
    PassProgress(BackgroundPass& pass, QWidget* parent = nullptr);

    QLabel* PassLabel = nullptr;
    QProgressBar* PassBar = nullptr;
    QPushButton* PassStopButton = nullptr;

private:
    void Show();
    void Update();

    BackgroundPass& m_pass;
};
