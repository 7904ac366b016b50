// The main window's controls: where each sits, what it is called, and which handler each of
// its events runs.
#include "common/Shortcuts.h"
#include "main/Main.h"
#include "widgets/ColorBox.h"
#include "widgets/FormFont.h"
#include "widgets/FormLayout.h"
#include "widgets/Icons.h"
#include "widgets/IndexField.h"
#include "widgets/SunkenEdit.h"
#include "widgets/SwatchComboBox.h"
#include "widgets/ViewBox.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <ViewSurface.h>
#include <algorithm>

void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Spriteglass"));
    setWindowIcon(ProgramIcon());
    // A fixed single border with a system menu and a minimize box, and no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(FormFont());
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setAutoFillBackground(true);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    // The window follows the client area's fixed size, both ways.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    CreateView(client);
    CreateNavigation(client);
    CreateSelectors(client);
    CreateInformationPanel(client);
    CreateMenu();
}

// The view inside its lowered panel, whose colour is the view's background.
void TMainForm::CreateView(QWidget* client)
{
    constexpr int kViewBevel = 2; // the panel's two bevels, one pixel each
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(kViewBevel);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(
        8, 0, render::kViewSize + 2 * kViewBevel, render::kViewSize + 2 * kViewBevel);

    PaintBox1 = new ViewBox(Panel1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(kViewBevel, kViewBevel, render::kViewSize, render::kViewSize);
}

// The index field and the four arrow buttons.
void TMainForm::CreateNavigation(QWidget* client)
{
    Label4 = AddLabel(client, "Label4", QStringLiteral("Index"), 275, 3);
    MaskEdit1 = AddLabelledControl<IndexField>(client, "MaskEdit1", { 304, 0, 46, 21 }, Label4);
    MaskEdit1->setEnabled(false);

    const struct {
        QToolButton*& button;
        const char* name;
        const char* tip;
        ArrowKind arrow;
        int left;
    } buttons[] = {
        { SpeedButtonScanDown, "SpeedButtonScanDown", "Scan Down", ArrowKind::ScanDown, 280 },
        { SpeedButtonStepDown, "SpeedButtonStepDown", "Step Down", ArrowKind::StepDown, 304 },
        { SpeedButtonStepUp, "SpeedButtonStepUp", "Step Up", ArrowKind::StepUp, 328 },
        { SpeedButtonScanUp, "SpeedButtonScanUp", "Scan Up", ArrowKind::ScanUp, 352 },
    };
    for (const auto& b : buttons) {
        b.button = new QToolButton(client);
        b.button->setObjectName(b.name);
        b.button->setToolTip(b.tip);
        b.button->setAccessibleName(b.tip);
        b.button->setIcon(ArrowIcon(b.arrow));
        b.button->setIconSize(QSize(kArrowIconSize, kArrowIconSize));
        // Shown down or up by the handlers; the four behave as one group in which a
        // button going down releases the others and all may be up.
        b.button->setCheckable(true);
        b.button->setGeometry(b.left, 24, 23, 22);
        b.button->setEnabled(false);
    }
}

// The two colour selectors, the background chooser and the palette log below them.
void TMainForm::CreateSelectors(QWidget* client)
{
    Label3 = AddLabel(client, "Label3", QStringLiteral("Color 1"), 280, 56);
    Label2 = AddLabel(client, "Label2", QStringLiteral("Color 2"), 336, 56);
    ComboBoxColor11 = AddLabelledControl<SwatchComboBox>(
        client, "ComboBoxColor11", { 280, 72, 41, 19 }, Label3);
    ComboBoxColor22 = AddLabelledControl<SwatchComboBox>(
        client, "ComboBoxColor22", { 336, 72, 41, 19 }, Label2);

    Label1 = AddLabel(client, "Label1", QStringLiteral("Background"), 296, 104);
    ColorBox1 = AddLabelledControl<ColorBox>(client, "ColorBox1", { 280, 120, 97, 22 }, Label1);

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(280, 152, 97, 113);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Palette Encounter"));
    Memo1->hide();
}

void TMainForm::CreateInformationPanel(QWidget* client)
{
    // The information panel sits at the bottom of the client area, which grows to make
    // room for it.
    Panel2 = new QFrame(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(0, kClientHeight - kInfoPanelHeight, kClientWidth, kInfoPanelHeight);
    const struct {
        QLineEdit*& edit;
        const char* name;
        const char* labelName;
        const char* label;
        int left;
        int width;
    } fields[] = {
        { LabeledEditStartAddress, "LabeledEditStartAddress", "LabelStartAddress", "Start Address",
            24, 121 },
        { LabeledEditWidth, "LabeledEditWidth", "LabelWidth", "Width", 152, 33 },
        { LabeledEditHeight, "LabeledEditHeight", "LabelHeight", "Height", 192, 33 },
        { LabeledEditXoff, "LabeledEditXoff", "LabelXoff", "Xoff", 240, 33 },
        { LabeledEditYoff, "LabeledEditYoff", "LabelYoff", "Yoff", 280, 33 },
        { LabeledEditFlags, "LabeledEditFlags", "LabelFlags", "Flags", 328, 33 },
    };
    constexpr int kFieldTop = 27;
    constexpr int kLabelSpacing = 3;
    for (const auto& f : fields) {
        f.edit = new SunkenEdit(Panel2);
        f.edit->setObjectName(f.name);
        f.edit->setReadOnly(true);
        f.edit->setGeometry(f.left, kFieldTop, f.width, 21);
        f.edit->setAccessibleName(f.label);
        QLabel* label = AddLabel(Panel2, f.labelName, f.label, f.left, 0);
        label->move(f.left, kFieldTop - kLabelSpacing - label->height());
        label->setBuddy(f.edit);
    }
    Panel2->hide();
}

void TMainForm::CreateMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    OpenGameFolder1 = file->addAction(QStringLiteral("&Open Game Folder..."));
    OpenGameFolder1->setObjectName(QStringLiteral("OpenGameFolder1"));
    shortcuts::Set(OpenGameFolder1, shortcuts::Command::OpenGameFolder);
    // A second installation, only compared with the open one.
    CompareWithFolder1 = file->addAction(QStringLiteral("Co&mpare With Folder..."));
    CompareWithFolder1->setObjectName(QStringLiteral("CompareWithFolder1"));
    CloseComparison1 = file->addAction(QStringLiteral("&Close Comparison"));
    CloseComparison1->setObjectName(QStringLiteral("CloseComparison1"));
    CloseComparison1->setEnabled(false);
    file->addSeparator();
    // The open files, to be read, not chosen.
    IndexFile1 = file->addAction(QString());
    IndexFile1->setObjectName(QStringLiteral("IndexFile1"));
    IndexFile1->setEnabled(false);
    GraphicsFile1 = file->addAction(QString());
    GraphicsFile1->setObjectName(QStringLiteral("GraphicsFile1"));
    GraphicsFile1->setEnabled(false);
    ComparedFolder1 = file->addAction(QString());
    ComparedFolder1->setObjectName(QStringLiteral("ComparedFolder1"));
    ComparedFolder1->setEnabled(false);
    ComparedFolder1->setVisible(false);
    file->addSeparator();
    Quit1 = file->addAction(QStringLiteral("&Quit"));
    Quit1->setObjectName(QStringLiteral("Quit1"));
    shortcuts::Set(Quit1, shortcuts::Command::Quit);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    IndexInfo1 = view->addAction(QStringLiteral("&Index Info"));
    IndexInfo1->setObjectName(QStringLiteral("IndexInfo1"));
    IndexInfo1->setCheckable(true);
    PaletteEncounter1 = view->addAction(QStringLiteral("&Palette Encounter"));
    PaletteEncounter1->setObjectName(QStringLiteral("PaletteEncounter1"));
    PaletteEncounter1->setCheckable(true);
    // The tool windows' keys work in any of the windows.
    Magnifier1 = view->addAction(QStringLiteral("&Magnifier"));
    Magnifier1->setObjectName(QStringLiteral("Magnifier1"));
    Magnifier1->setCheckable(true);
    shortcuts::Set(Magnifier1, shortcuts::Command::Magnifier);
    ContactSheet1 = view->addAction(QStringLiteral("&Contact Sheet"));
    ContactSheet1->setObjectName(QStringLiteral("ContactSheet1"));
    ContactSheet1->setCheckable(true);
    shortcuts::Set(ContactSheet1, shortcuts::Command::ContactSheet);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    KeyboardShortcuts1 = help->addAction(QStringLiteral("&Keyboard Shortcuts"));
    KeyboardShortcuts1->setObjectName(QStringLiteral("KeyboardShortcuts1"));
    shortcuts::Set(KeyboardShortcuts1, shortcuts::Command::KeyboardShortcuts);
    About1 = help->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
}

void TMainForm::ConnectHandlers()
{
    connect(MaskEdit1, &IndexField::Changed, this, &TMainForm::MaskEdit1Change);
    connect(SpeedButtonScanDown, &QToolButton::clicked, this, &TMainForm::SpeedButtonScanDownClick);
    connect(SpeedButtonStepDown, &QToolButton::clicked, this, &TMainForm::SpeedButtonStepDownClick);
    connect(SpeedButtonStepUp, &QToolButton::clicked, this, &TMainForm::SpeedButtonStepUpClick);
    connect(SpeedButtonScanUp, &QToolButton::clicked, this, &TMainForm::SpeedButtonScanUpClick);
    connect(PaintBox1, &ViewBox::Paint, this, &TMainForm::PaintBox1Paint);
    connect(ColorBox1, &QComboBox::currentIndexChanged, this, &TMainForm::ColorBox1Change);
    connect(
        ComboBoxColor11, &QComboBox::currentIndexChanged, this, &TMainForm::ComboBoxColor11Change);
    connect(
        ComboBoxColor22, &QComboBox::currentIndexChanged, this, &TMainForm::ComboBoxColor22Change);
    ComboBoxColor11->SetDrawItem([this](QPainter& painter, int item, const QRect& itemRect) {
        ComboBoxColor11DrawItem(painter, item, itemRect);
    });
    ComboBoxColor22->SetDrawItem([this](QPainter& painter, int item, const QRect& itemRect) {
        ComboBoxColor22DrawItem(painter, item, itemRect);
    });
    connect(OpenGameFolder1, &QAction::triggered, this, &TMainForm::OpenGameFolder1Click);
    connect(CompareWithFolder1, &QAction::triggered, this, &TMainForm::CompareWithFolder1Click);
    connect(CloseComparison1, &QAction::triggered, this, &TMainForm::CloseComparison1Click);
    connect(IndexInfo1, &QAction::triggered, this, &TMainForm::IndexInfo1Click);
    connect(PaletteEncounter1, &QAction::triggered, this, &TMainForm::PaletteEncounter1Click);
    connect(Magnifier1, &QAction::triggered, this, &TMainForm::Magnifier1Click);
    connect(ContactSheet1, &QAction::triggered, this, &TMainForm::ContactSheet1Click);
    connect(KeyboardShortcuts1, &QAction::triggered, this, &TMainForm::KeyboardShortcuts1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
    connect(Quit1, &QAction::triggered, this, &QWidget::close);

    // The other windows' request: an entry made current through the index field, as if its
    // number had been typed there.
    connect(&m_state, &ViewerState::EntryAsked, this, [this](int64_t entryNumber) {
        if (MaskEdit1->isEnabled())
            MaskEdit1->SetText(QString::number(std::max<int64_t>(0, entryNumber)));
    });

    // Another window's drop of a folder to compare with.
    connect(&m_state, &ViewerState::ComparisonAsked, this, [this](const QString& folder) {
        QMetaObject::invokeMethod(
            this, [this, folder] { CompareWithFolder(folder); }, Qt::QueuedConnection);
    });

    // Keys for the step buttons. They press the buttons, so they do nothing while the
    // buttons are disabled. Page Down goes forward to the next entry, as in document and
    // image viewers; Ctrl+Right and Ctrl+Left match the arrows on the buttons. In the index
    // field Ctrl+Left and Ctrl+Right keep moving the cursor, and Page Up and Page Down
    // leave the typing position where it is.
    shortcuts::Add(this, shortcuts::Command::StepUp, [this] { SpeedButtonStepUp->click(); });
    shortcuts::Add(this, shortcuts::Command::StepDown, [this] { SpeedButtonStepDown->click(); });
}
