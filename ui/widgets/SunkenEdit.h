#pragma once

#include <QLineEdit>

// A single-line edit field with the classic lowered two-pixel border of the platform's
// edit controls, painted over the field's own background. The text starts right inside
// the border, so a narrow field still shows the digits it was sized for. It paints every one of its
// pixels, so changing its text repaints the field alone and nothing behind it.
class SunkenEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit SunkenEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
