// The view and its options: the view's paint, the background and the two schemes, the
// information panel and the palette log.
#include "main/Main.h"
#include "widgets/ColorBox.h"
#include "widgets/RedLowColor.h"
#include "widgets/SwatchComboBox.h"
#include "widgets/ViewBox.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <RemapColors.h>
#include <SpriteRenderer.h>
#include <ViewSurface.h>

void TMainForm::ApplyDesktopColors()
{
    // The client area shows the desktop's button face, and the view the chosen background,
    // which may itself be a desktop colour: both are read again when the desktop changes.
    QWidget* client = centralWidget();
    QPalette face = client->palette();
    face.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    client->setPalette(face);

    SetViewBackground();
}

void TMainForm::SetViewBackground()
{
    QPalette background = Panel1->palette();
    background.setColor(QPalette::Window, ColorBox1->SelectedColor());
    Panel1->setPalette(background);
    m_state.SetBackground(ColorBox1->SelectedColor());
}

void TMainForm::PaintBox1Paint(QPainter* painter)
{
    const QSize size = PaintBox1->size();
    if (m_viewImage.size() != size)
        m_viewImage = QImage(size, QImage::Format_RGB32);
    m_viewImage.fill(ViewBackground());

    render::ViewSurface surface(reinterpret_cast<uint32_t*>(m_viewImage.bits()), size.width(),
        size.height(), m_viewImage.bytesPerLine() / static_cast<int>(sizeof(uint32_t)));
    const std::optional<std::string> logLine
        = render::PaintSprite(CurrentEntry(), ViewGraphics(), GamePalette(), ViewRemap(), surface);

    // One image pixel to one logical pixel, unsmoothed at any screen scale.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRect(QPoint(0, 0), size), m_viewImage);

    if (logLine)
        Memo1->appendPlainText(QString::fromStdString(*logLine));
}

void TMainForm::ColorBox1Change()
{
    SetViewBackground();
    Panel1->repaint();
}

// Both colour selectors act alike: a new scheme repaints the view, which reads the choice.
void TMainForm::ComboBoxColor11Change()
{
    SchemeChosen();
}

void TMainForm::ComboBoxColor22Change()
{
    SchemeChosen();
}

void TMainForm::SchemeChosen()
{
    m_state.SetRemap({ ComboBoxColor11->currentIndex(), ComboBoxColor22->currentIndex() });
    PaintBox1->repaint();
}

// Both colour selectors draw an item as the swatch of its scheme.
void TMainForm::ComboBoxColor11DrawItem(QPainter& painter, int item, const QRect& itemRect)
{
    DrawSchemeItem(painter, item, itemRect);
}

void TMainForm::ComboBoxColor22DrawItem(QPainter& painter, int item, const QRect& itemRect)
{
    DrawSchemeItem(painter, item, itemRect);
}

void TMainForm::DrawSchemeItem(QPainter& painter, int item, const QRect& itemRect)
{
    if (item >= 0 && item < render::kRemapSchemeCount)
        DrawColorSwatch(painter, itemRect, FromRedLow(render::SwatchColors[item]));
}

void TMainForm::SetClientHeight(int height)
{
    centralWidget()->setFixedHeight(height);
    Panel2->move(0, height - kInfoPanelHeight);
    layout()->activate();
}

void TMainForm::IndexInfo1Click()
{
    const bool show = IndexInfo1->isChecked();
    if (show == !Panel2->isHidden())
        return;
    const int height = centralWidget()->height();
    if (show) {
        SetClientHeight(height + kInfoPanelHeight);
        Panel2->show();
    } else {
        Panel2->hide();
        SetClientHeight(height - kInfoPanelHeight);
    }
}

void TMainForm::PaletteEncounter1Click()
{
    Memo1->setVisible(PaletteEncounter1->isChecked());
}
