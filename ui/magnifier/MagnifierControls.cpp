// The magnifier's controls: the zoom, the overlays' check boxes, the run's controls, the
// scroll area with the canvas, the frame's line, the notes and the readout, and the window's
// keys; and what each is wired to.
#include "common/Shortcuts.h"
#include "common/ToolWindowKeys.h"
#include "magnifier/Magnifier.h"
#include "magnifier/MagnifierCanvas.h"
#include "magnifier/MagnifierPlayback.h"
#include "magnifier/MagnifierReadout.h"
#include "magnifier/MagnifierRun.h"
#include "magnifier/MagnifierZoom.h"
#include "widgets/FormFont.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <initializer_list>

void TMagnifier::CreateControls()
{
    setObjectName(QStringLiteral("Magnifier"));
    setWindowTitle(QStringLiteral("Magnifier"));
    setAccessibleName(QStringLiteral("Magnifier"));
    setFont(FormFont());
    resize(kDefaultWidth, kDefaultHeight);

    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    zoomLabel->setAccessibleName(QStringLiteral("Zoom"));
    ZoomBox = new QComboBox(this);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (int f = kMinZoom; f <= kMaxZoom; ++f)
        ZoomBox->addItem(QStringLiteral("%1\u00D7").arg(f), f);
    ZoomBox->setAccessibleName(QStringLiteral("Zoom"));
    ZoomBox->setToolTip(QStringLiteral("Zoom factor (+, -, Ctrl + wheel)"));
    zoomLabel->setBuddy(ZoomBox);

    auto button = [this](QToolButton*& b, const char* name, const QString& text,
                      const QString& accessible, const QString& tip) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAccessibleName(accessible);
        b->setToolTip(tip);
        b->setAutoRaise(false);
    };
    button(ZoomOutButton, "ZoomOutButton", QStringLiteral("-"), QStringLiteral("Zoom out"),
        QStringLiteral("Zoom out (-)"));
    button(ZoomInButton, "ZoomInButton", QStringLiteral("+"), QStringLiteral("Zoom in"),
        QStringLiteral("Zoom in (+)"));
    button(FitButton, "FitButton", QStringLiteral("&Fit"), QStringLiteral("Fit"),
        QStringLiteral("The largest factor at which the image fits (F)"));

    auto check = [this](QCheckBox*& c, const char* name, const QString& text,
                     const QString& accessible, const QString& tip) {
        c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        c->setAccessibleName(accessible);
        c->setToolTip(tip);
        connect(c, &QCheckBox::toggled, this, &TMagnifier::OverlaysToggled);
    };
    check(HotSpotCheck, "HotSpotCheck", QStringLiteral("Hot spo&t"), QStringLiteral("Hot spot"),
        QStringLiteral("The hot spot as a crosshair"));
    check(BoxCheck, "BoxCheck", QStringLiteral("&Box"), QStringLiteral("Box"),
        QStringLiteral("The image's box: Width x Height at Xoff, Yoff"));
    check(GridCheck, "GridCheck", QStringLiteral("Gr&id"), QStringLiteral("Grid"),
        QStringLiteral("A pixel grid, from %1\u00D7 up").arg(MagnifierCanvas::kGridFactor));

    ScrollArea = new QScrollArea(this);
    ScrollArea->setObjectName(QStringLiteral("ScrollArea"));
    ScrollArea->setAccessibleName(QStringLiteral("Magnified image"));
    ScrollArea->setAlignment(Qt::AlignCenter);
    ScrollArea->setWidgetResizable(false);
    ScrollArea->viewport()->setAutoFillBackground(true);
    Canvas = new MagnifierCanvas;
    Canvas->setObjectName(QStringLiteral("Canvas"));
    Canvas->setAccessibleName(QStringLiteral("Magnified image"));
    ScrollArea->setWidget(Canvas);
    ScrollArea->setFocusProxy(Canvas);

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageLabel->hide();

    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    // Its text is its accessible name, announced when it changes, as for the readout.
    NoteLabel->hide();

    // The readout's accessible name is its text, so a screen reader reads the line itself
    // and hears of every change (a label with no name of its own announces its new text).
    ReadoutLabel = new QLabel(this);
    ReadoutLabel->setObjectName(QStringLiteral("ReadoutLabel"));
    // Plain text, not selectable: a selectable label lays its text out as a document at
    // every change, several times the cost of the rest of a mouse move.
    ReadoutLabel->setTextFormat(Qt::PlainText);
    ReadoutLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ReadoutLabel->setMinimumWidth(1);
    ReadoutLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // Which entry a run's frame is, and its notes: two lines whatever it says, so that the
    // view keeps its size from one frame to the next.
    FrameLabel = new QLabel(this);
    FrameLabel->setObjectName(QStringLiteral("FrameLabel"));
    FrameLabel->setTextFormat(Qt::PlainText);
    FrameLabel->setWordWrap(true);
    FrameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FrameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FrameLabel->setFixedHeight(2 * FrameLabel->fontMetrics().lineSpacing());
    FrameLabel->hide();

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    tools->addWidget(zoomLabel);
    tools->addWidget(ZoomBox);
    tools->addWidget(ZoomOutButton);
    tools->addWidget(ZoomInButton);
    tools->addWidget(FitButton);
    tools->addSpacing(8);
    tools->addWidget(HotSpotCheck);
    tools->addWidget(BoxCheck);
    tools->addWidget(GridCheck);
    tools->addStretch(1);
    QLayout* playback = CreatePlaybackControls();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addLayout(playback);
    layout->addWidget(ScrollArea, 1);
    layout->addWidget(MessageLabel, 1);
    layout->addWidget(FrameLabel);
    layout->addWidget(NoteLabel);
    layout->addWidget(ReadoutLabel);

    // Keys of the window. The main window's step keys (Page Up, Page Down, Ctrl+Left,
    // Ctrl+Right) need nothing here: Qt keeps a window's shortcuts working while a tool
    // window of it is active, so they press the main window's step buttons, as there.
    using shortcuts::Command;
    const struct {
        Command command;
        std::function<void()> action;
    } keys[] = {
        { Command::MagnifierZoomIn, [this] { ZoomIn(); } },
        { Command::MagnifierZoomOut, [this] { ZoomOut(); } },
        { Command::MagnifierFit, [this] { Fit(); } },
        { Command::MagnifierPlay,
            [this] {
                if (PlayButton->isEnabled())
                    PlayButton->toggle();
            } },
        { Command::MagnifierFrameBack, [this] { StepFrame(-1); } },
        { Command::MagnifierFrameForward, [this] { StepFrame(1); } },
        { Command::MagnifierOtherInstallation, [this] { FlipInstallation(); } },
    };
    for (const auto& k : keys)
        shortcuts::Add(this, k.command, k.action);
    CloseOnEscape(*this);
    ReturnFocusToOpener(*this);
}

// What the controls are wired to, once the jobs they drive exist.
void TMagnifier::ConnectControls()
{
    connect(ZoomBox, &QComboBox::activated, this,
        [this](int index) { SetZoom(ZoomBox->itemData(index).toInt()); });
    connect(ZoomInButton, &QToolButton::clicked, this, &TMagnifier::ZoomIn);
    connect(ZoomOutButton, &QToolButton::clicked, this, &TMagnifier::ZoomOut);
    connect(FitButton, &QToolButton::clicked, this, &TMagnifier::Fit);
    connect(Canvas, &MagnifierCanvas::Hovered, this, [this](std::optional<ImagePixel> pixel) {
        m_readout->Hover(pixel);
        UpdateReadout();
    });
    connect(Canvas, &MagnifierCanvas::ZoomWheel, this, [this](int steps, QPointF at) {
        m_zoom->ChooseAt(m_zoom->Factor() + steps, Canvas->mapTo(ScrollArea->viewport(), at));
    });
    // Queued: the note changes the layout, which is not done inside a paint.
    connect(Canvas, &MagnifierCanvas::PaintFailed, this, &TMagnifier::PaintFailed,
        Qt::QueuedConnection);
    connect(m_zoom.get(), &MagnifierZoom::Changed, this, &TMagnifier::Zoomed);
    connect(m_run.get(), &MagnifierRun::LayoutNeeded, this, &TMagnifier::UpdateLayout);
    connect(Canvas, &MagnifierCanvas::CursorKey, this, &TMagnifier::MoveCursor);
    // What the view shows changed (a scroll, or the window resized): the arrow to a hot spot
    // out of view and its note follow.
    for (QScrollBar* bar : { ScrollArea->horizontalScrollBar(), ScrollArea->verticalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, [this] { UpdateNotes(false); });
    ScrollArea->viewport()->installEventFilter(this);
}

QLayout* TMagnifier::CreatePlaybackControls()
{
    PlayButton = new QToolButton(this);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setText(QStringLiteral("&Play"));
    PlayButton->setCheckable(true);
    PlayButton->setAccessibleName(QStringLiteral("Play"));
    PlayButton->setToolTip(QStringLiteral(
        "Play the entries from the main window's entry as an animation, each frame on its hot "
        "spot (P); paused, step with , and ."));
    // It reads "Pause" while a run plays (MagnifierRun), and is as wide as the wider of its
    // two words, so that the controls beside it stay where they are.
    PlayButton->setText(QStringLiteral("&Pause"));
    const int pauseWidth = PlayButton->sizeHint().width();
    PlayButton->setText(QStringLiteral("&Play"));
    PlayButton->setMinimumWidth(std::max(pauseWidth, PlayButton->sizeHint().width()));

    auto spin = [this](QSpinBox*& box, const char* name, const QString& label,
                    const QString& accessible, int low, int high, int value) {
        auto* caption = new QLabel(label, this);
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
        box->setRange(low, high);
        box->setValue(value);
        box->setAccessibleName(accessible);
        caption->setBuddy(box);
        return caption;
    };
    QLabel* framesLabel = spin(FramesBox, "Frames", QStringLiteral("F&rames"),
        QStringLiteral("Frames"), MagnifierPlayback::kMinFrames, MagnifierPlayback::kMaxFrames,
        MagnifierPlayback::kDefaultFrames);
    FramesBox->setToolTip(QStringLiteral("How many entries the run plays"));
    QLabel* speedLabel = spin(SpeedBox, "Speed", QStringLiteral("&Speed"), QStringLiteral("Speed"),
        MagnifierPlayback::kMinSpeed, MagnifierPlayback::kMaxSpeed,
        MagnifierPlayback::kDefaultSpeed);
    SpeedBox->setSuffix(QStringLiteral(" fps"));
    SpeedBox->setToolTip(QStringLiteral("Frames per second"));

    GhostCheck = new QCheckBox(QStringLiteral("&Ghost"), this);
    GhostCheck->setObjectName(QStringLiteral("GhostCheck"));
    GhostCheck->setAccessibleName(QStringLiteral("Ghost"));
    GhostCheck->setToolTip(
        QStringLiteral("The previous frame, faintly, where the frame shown paints nothing"));

    DifferencesCheck = new QCheckBox(QStringLiteral("&Differences"), this);
    DifferencesCheck->setObjectName(QStringLiteral("DifferencesCheck"));
    DifferencesCheck->setAccessibleName(QStringLiteral("Differences"));
    DifferencesCheck->setToolTip(QStringLiteral(
        "While comparing with another installation: an outline around the pixels that differ "
        "there (B flips between the two pictures)"));
    DifferencesCheck->setChecked(true);
    DifferencesCheck->setEnabled(false);
    connect(DifferencesCheck, &QCheckBox::toggled, this, &TMagnifier::OverlaysToggled);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*> { PlayButton, framesLabel, FramesBox,
             speedLabel, SpeedBox, GhostCheck, DifferencesCheck })
        row->addWidget(w);
    row->addStretch(1);
    return row;
}
