#include "common/ToolWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void PlaceBesideOwner(QWidget& tool, const QWidget* owner)
{
    if (owner == nullptr)
        return;
    owner = owner->window();
    QScreen* s = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (s == nullptr)
        return;
    const QRect available = s->availableGeometry();
    const QRect main = owner->frameGeometry();
    // The frame around the client area, as the owner's has it.
    const QMargins frame(owner->geometry().left() - main.left(),
        owner->geometry().top() - main.top(), main.right() - owner->geometry().right(),
        main.bottom() - owner->geometry().bottom());
    constexpr int kGap = 8;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    int width = tool.size().width();
    const int height = std::min(tool.size().height(), available.height() - frameHeight);
    const int roomRight = available.right() - main.right() - kGap;
    const int roomLeft = main.left() - available.left() - kGap;
    int x;
    if (roomRight >= width + frameWidth) {
        x = main.right() + 1 + kGap;
    } else if (roomLeft >= width + frameWidth) {
        x = main.left() - kGap - width - frameWidth;
    } else {
        // Narrowed to the wider side's room, down to its least width; then kept on the screen.
        const bool right = roomRight >= roomLeft;
        width
            = std::max(tool.minimumSizeHint().width(), std::max(roomRight, roomLeft) - frameWidth);
        x = right ? main.right() + 1 + kGap : main.left() - kGap - width - frameWidth;
    }
    int y = main.top();
    x = std::clamp(x, available.left(),
        std::max(available.left(), available.right() + 1 - width - frameWidth));
    y = std::clamp(y, available.top(),
        std::max(available.top(), available.bottom() + 1 - height - frameHeight));
    tool.resize(width, height);
    tool.move(x, y);
}
