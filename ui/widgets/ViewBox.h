#pragma once

#include <QWidget>

class QPainter;

// The view: a plain drawing area whose every pixel is painted by the window's paint
// handler, so nothing is erased or filled before the handler runs.
class ViewBox : public QWidget {
    Q_OBJECT

public:
    explicit ViewBox(QWidget* parent = nullptr);

signals:
    // Emitted from the paint event with a painter open on the view.
    void Paint(QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;
};
