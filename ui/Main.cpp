#include "Main.h"

#include "About.h"
#include "ColorBox.h"
#include "FolderChooser.h"
#include "FolderNames.h"
#include "FormFont.h"
#include "FormLayout.h"
#include "Icons.h"
#include "IndexField.h"
#include "Magnifier.h"
#include "RedLowColor.h"
#include "SunkenEdit.h"
#include "SwatchComboBox.h"
#include "ViewBox.h"

#include <GameFiles.h>
#include <GameFolders.h>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <RemapColors.h>
#include <SpriteRenderer.h>
#include <ViewSurface.h>
#include <filesystem>
#include <limits>
#include <utility>

namespace {

// The entry number a field text names. The field holds digits only (its blanks are read
// as zeros before this), so anything else reads as entry 0. Numbers too long for 64 bits
// stay at the largest one; the cursor clamps them to the last entry anyway.
int64_t EntryNumberFromText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        const int digit = c.unicode() - u'0';
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    return number;
}

// A folder's name as the user gave it, as the file system names it.
std::filesystem::path HostPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A host path as the user reads it, with the platform's separators.
QString PathText(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QString::fromStdWString(path.native()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The local paths a drag carries; none unless it carries only local files and folders.
QStringList DraggedPaths(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

// Accepts a drag of local files as a copy: the viewer only reads what is dropped, and a
// drag source must never take a drop for a move and remove what it dragged.
bool AcceptAsCopy(QDropEvent* event)
{
    if (DraggedPaths(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

TMainForm::TMainForm(std::unique_ptr<gamedata::GameHost> host, QWidget* parent)
    : QMainWindow(parent)
    , m_host(std::move(host))
{
    m_chooseFolder = [this](const QString& startFolder) {
        return ChooseFolder(this, QStringLiteral("Open Game Folder"), startFolder);
    };
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
    // The controls go after this object's own part; none of them may call back into it
    // on the way.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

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
    OpenGameFolder1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    // The open files, to be read, not chosen.
    IndexFile1 = file->addAction(QString());
    IndexFile1->setObjectName(QStringLiteral("IndexFile1"));
    IndexFile1->setEnabled(false);
    GraphicsFile1 = file->addAction(QString());
    GraphicsFile1->setObjectName(QStringLiteral("GraphicsFile1"));
    GraphicsFile1->setEnabled(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    IndexInfo1 = view->addAction(QStringLiteral("&Index Info"));
    IndexInfo1->setObjectName(QStringLiteral("IndexInfo1"));
    IndexInfo1->setCheckable(true);
    PaletteEncounter1 = view->addAction(QStringLiteral("&Palette Encounter"));
    PaletteEncounter1->setObjectName(QStringLiteral("PaletteEncounter1"));
    PaletteEncounter1->setCheckable(true);
    // The magnifier's key works in either window.
    Magnifier1 = view->addAction(QStringLiteral("&Magnifier"));
    Magnifier1->setObjectName(QStringLiteral("Magnifier1"));
    Magnifier1->setCheckable(true);
    Magnifier1->setShortcut(QKeySequence(Qt::Key_F2));
    Magnifier1->setShortcutContext(Qt::ApplicationShortcut);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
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
    connect(IndexInfo1, &QAction::triggered, this, &TMainForm::IndexInfo1Click);
    connect(PaletteEncounter1, &QAction::triggered, this, &TMainForm::PaletteEncounter1Click);
    connect(Magnifier1, &QAction::triggered, this, &TMainForm::Magnifier1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);

    // Keys for the step buttons. They press the buttons, so they do nothing while the
    // buttons are disabled. Page Down goes forward to the next entry, as in document and
    // image viewers; Ctrl+Right and Ctrl+Left match the arrows on the buttons. In the index
    // field Ctrl+Left and Ctrl+Right keep moving the cursor, and Page Up and Page Down
    // leave the typing position where it is.
    const struct {
        QKeySequence keys;
        QToolButton* button;
    } keys[] = {
        { QKeySequence(Qt::Key_PageDown), SpeedButtonStepUp },
        { QKeySequence(Qt::Key_PageUp), SpeedButtonStepDown },
        { QKeySequence(Qt::CTRL | Qt::Key_Right), SpeedButtonStepUp },
        { QKeySequence(Qt::CTRL | Qt::Key_Left), SpeedButtonStepDown },
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.keys, this);
        connect(shortcut, &QShortcut::activated, k.button, &QToolButton::click);
    }
}

void TMainForm::FormCreate()
{
    m_refreshedIndexOffset = 0;
    m_files = {}; // FilesLoaded false, IndexStream empty

    m_files = gamedata::LocateGameFiles(*m_host);
    ShowOpenFiles();
    if (m_files.Problem != gamedata::LocateProblem::None)
        ShowInformation(QString::fromStdString(
            gamedata::ProblemMessage(m_files.Problem, m_files.ProblemDetail)));

    m_indexOffset = 0;
    m_scanningUp = false;
    m_scanningDown = false;

    // The selectors' items carry no text: each is drawn as the swatch of its scheme. They
    // start on the schemes the renderer's selection starts with.
    const render::RemapSelection startSchemes;
    for (const auto& [selector, startScheme] :
        { std::pair { ComboBoxColor22, startSchemes.Color2Scheme },
            std::pair { ComboBoxColor11, startSchemes.Color1Scheme } }) {
        for (int item = 0; item < render::kRemapSchemeCount; ++item)
            selector->addItem(QString());
        selector->setCurrentIndex(startScheme);
    }

    m_gamePalette = render::CreateGamePalette();

    ApplyDesktopColors();

    if (m_files.FilesLoaded)
        EnableNavigation();

    MaskEdit1->SetText(QString(IndexField::kPositions, u'0'));

    SetClientHeight(kClientHeight - kInfoPanelHeight);
    CentreOnScreen(this);
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Only a shown window knows the size of its frame: centre it again then, once.
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen(this);
    }
    QMainWindow::showEvent(event);
}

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
    emit ViewOptionsChanged();
}

const gamedata::GraphicsSource* TMainForm::ViewGraphics() const
{
    return m_files.FilesLoaded ? m_files.GraphicsStream.get() : nullptr;
}

render::RemapSelection TMainForm::ViewRemap() const
{
    return { ComboBoxColor11->currentIndex(), ComboBoxColor22->currentIndex() };
}

QColor TMainForm::ViewBackground() const
{
    return Panel1->palette().color(QPalette::Window);
}

void TMainForm::FormClose()
{
    m_scanningUp = false;
    m_scanningDown = false;
    // The magnifier closes with the main window.
    if (m_magnifier != nullptr)
        m_magnifier->close();
}

void TMainForm::FormDestroy()
{
    m_files.GraphicsStream.reset();
    m_files.IndexStream = {};
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

bool TMainForm::event(QEvent* event)
{
    // A scan loop is still on the stack and returns into this object: a request to delete
    // the window waits until the outermost loop has ended.
    if (event->type() == QEvent::DeferredDelete && m_scanDepth > 0) {
        m_deleteDeferred = true;
        return true;
    }
    if (event->type() == QEvent::ApplicationPaletteChange) {
        const bool handled = QMainWindow::event(event);
        ApplyDesktopColors();
        return handled;
    }
    return QMainWindow::event(event);
}

void TMainForm::ShowInformation(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
    box.exec();
}

void TMainForm::SetFolderChooser(FolderChooser chooser)
{
    m_chooseFolder = std::move(chooser);
}

void TMainForm::OpenGameFolder1Click()
{
    const QString start = m_files.FilesLoaded && !m_files.IndexHostPath.empty()
        ? PathText(m_files.IndexHostPath.parent_path())
        : QDir::homePath();
    const QString folder = m_chooseFolder ? m_chooseFolder(start) : QString();
    if (!folder.isEmpty())
        OpenGameFolder(folder);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptAsCopy(event);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptAsCopy(event);
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!AcceptAsCopy(event))
        return;
    const QString folder = DroppedFolder(DraggedPaths(event->mimeData()).front());
    // Opened once the drop is over: the program the drag came from waits for the drop to
    // end, and must not be kept waiting behind a message box.
    QMetaObject::invokeMethod(
        this, [this, folder] { OpenGameFolder(folder); }, Qt::QueuedConnection);
}

// The chosen folder's files replace the open ones as a whole, or nothing changes at all.
void TMainForm::OpenGameFolder(const QString& folder)
{
    if (const QString problem = FolderNameProblem(folder); !problem.isEmpty()) {
        ShowInformation(problem);
        return;
    }
    gamedata::GameFiles files = gamedata::OpenChosenFolder(HostPath(folder));
    if (!files.FilesLoaded) {
        ShowInformation(
            QString::fromStdString(gamedata::ProblemMessage(files.Problem, files.ProblemDetail)));
        return;
    }
    // A running scan stops: every scan loop on the stack ends at its next check, before it
    // moves the cursor again.
    m_scanningUp = false;
    m_scanningDown = false;
    for (QToolButton* button : ArrowButtons())
        ShowButtonDown(button, false);
    // The new files are open; the old ones close here, as they go.
    gamedata::GameFiles old = std::exchange(m_files, std::move(files));
    old = {};
    StartOver();
}

// The window as at start-up with the files now open: entry 0, navigation enabled, the
// view repainted at once. The user's choices (background, schemes, panels, the palette
// log) stay as they are.
void TMainForm::StartOver()
{
    ShowOpenFiles();
    m_refreshedIndexOffset = 0;
    m_indexOffset = 0;
    m_currentEntry = {};
    EnableNavigation();
    // Runs the change handler when the field held another entry; it reads entry 0 and,
    // the cursor being where it last acted, does not repaint. The entry is read and the
    // view painted here in any case, as the field may have read "00000" already.
    MaskEdit1->SetText(QString(IndexField::kPositions, u'0'));
    ShowIndexEntry();
    PaintBox1->repaint();
}

void TMainForm::ShowOpenFiles()
{
    const auto text = [this](const char* what, const std::filesystem::path& path) {
        QString shown = m_files.FilesLoaded ? PathText(path) : QStringLiteral("not loaded");
        // An ampersand in a menu item marks its key; the path's own are shown as they are.
        return QString::fromLatin1(what) + shown.replace(u'&', QStringLiteral("&&"));
    };
    IndexFile1->setText(text("Index: ", m_files.IndexHostPath));
    GraphicsFile1->setText(text("Graphics: ", m_files.GraphicsHostPath));
}

void TMainForm::ShowIndexEntry()
{
    gamedata::ShowIndexEntry(
        m_indexOffset, m_files.FilesLoaded, m_files.IndexStream, m_currentEntry);
    const gamedata::IndexEntryTexts texts = gamedata::FormatIndexEntry(m_currentEntry);
    // A field is only written when its text changes: the change handler shows the same
    // entry more than once per step, and every write lays the text out again.
    const std::pair<QLineEdit*, const std::string&> fields[] = {
        { LabeledEditStartAddress, texts.StartAddress },
        { LabeledEditWidth, texts.Width },
        { LabeledEditHeight, texts.Height },
        { LabeledEditXoff, texts.Xoff },
        { LabeledEditYoff, texts.Yoff },
        { LabeledEditFlags, texts.Flags },
    };
    for (const auto& [edit, text] : fields) {
        const QString shown = QString::fromStdString(text);
        if (edit->text() != shown)
            edit->setText(shown);
    }
}

void TMainForm::ShowEntryNumber()
{
    MaskEdit1->SetText(QString::number(gamedata::EntryNumber(m_indexOffset)));
}

void TMainForm::MaskEdit1Change()
{
    QString text = MaskEdit1->text();
    text.replace(IndexField::kBlank, u'0');
    if (gamedata::SetFromEntryNumber(EntryNumberFromText(text), m_files.IndexStream, m_indexOffset))
        text = QString::number(gamedata::EntryNumber(m_indexOffset));
    ShowIndexEntry();
    while (text.size() < IndexField::kPositions)
        text.prepend(u'0');
    const bool entryChanged = m_indexOffset != m_refreshedIndexOffset;
    m_refreshedIndexOffset = m_indexOffset;
    // When this changes the field, the handler runs once more on the padded text: it
    // reads the same entry again and stops there.
    MaskEdit1->SetText(text);
    // The view is repainted at once, after the field holds its final text: a repaint
    // brings every waiting change of the window onto the screen, and the field is then
    // shown once per entry, padded, in the same update as the view.
    if (entryChanged) {
        PaintBox1->repaint();
        emit EntryShown();
    }
}

std::array<QToolButton*, 4> TMainForm::ArrowButtons() const
{
    return { SpeedButtonScanDown, SpeedButtonStepDown, SpeedButtonStepUp, SpeedButtonScanUp };
}

void TMainForm::EnableNavigation()
{
    MaskEdit1->setEnabled(true);
    for (QToolButton* button : ArrowButtons())
        button->setEnabled(true);
}

void TMainForm::ShowButtonDown(QToolButton* button, bool down)
{
    if (down) {
        for (QToolButton* other : ArrowButtons()) {
            if (other != button)
                other->setChecked(false);
        }
    }
    button->setChecked(down);
}

void TMainForm::Step(gamedata::StepDirection direction)
{
    QToolButton* button
        = direction == gamedata::StepDirection::Up ? SpeedButtonStepUp : SpeedButtonStepDown;
    ShowButtonDown(button, true); // pressing a button of the group releases the others
    m_scanningDown = false;
    m_scanningUp = false;
    gamedata::StepEntry(direction, m_files.IndexStream, m_indexOffset);
    ShowButtonDown(button, false);
    ShowIndexEntry();
    ShowEntryNumber();
}

void TMainForm::SpeedButtonStepDownClick()
{
    Step(gamedata::StepDirection::Down);
}

void TMainForm::SpeedButtonStepUpClick()
{
    Step(gamedata::StepDirection::Up);
}

void TMainForm::Scan(gamedata::StepDirection direction)
{
    const bool up = direction == gamedata::StepDirection::Up;
    QToolButton* button = up ? SpeedButtonScanUp : SpeedButtonScanDown;
    bool& scanning = up ? m_scanningUp : m_scanningDown;
    bool& opposite = up ? m_scanningDown : m_scanningUp;

    if (scanning) {
        // Stops the scan that runs (at its next check); a flag left over from a scan that
        // reached its end is only cleared.
        ShowButtonDown(button, false);
        scanning = false;
    } else {
        ShowButtonDown(button, true);
        scanning = true;
        opposite = false;
    }

    const QPointer<TMainForm> alive(this);
    ++m_scanDepth;
    while (scanning && gamedata::StepEntry(direction, m_files.IndexStream, m_indexOffset)) {
        ShowIndexEntry();
        ShowEntryNumber();
        // Input, paints and every other handler run here, this very handler included.
        QCoreApplication::processEvents();
        if (!alive)
            return;
    }
    --m_scanDepth;

    // At the end of the index the button comes up; the scan's flag stays as it is.
    if (up ? !gamedata::StepUpAllowed(m_indexOffset, m_files.IndexStream) : m_indexOffset <= 0)
        ShowButtonDown(button, false);

    if (m_scanDepth == 0 && m_deleteDeferred) {
        m_deleteDeferred = false;
        deleteLater();
    }
}

void TMainForm::SpeedButtonScanDownClick()
{
    Scan(gamedata::StepDirection::Down);
}

void TMainForm::SpeedButtonScanUpClick()
{
    Scan(gamedata::StepDirection::Up);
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
        = render::PaintSprite(m_currentEntry, ViewGraphics(), m_gamePalette, ViewRemap(), surface);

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
    PaintBox1->repaint();
    emit ViewOptionsChanged();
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

void TMainForm::Magnifier1Click()
{
    const bool show = Magnifier1->isChecked();
    if (show && m_magnifier == nullptr) {
        // A tool window of this one: it stays above it, and goes with it.
        m_magnifier = new TMagnifier(*this, this);
        connect(this, &TMainForm::EntryShown, m_magnifier, &TMagnifier::EntryShown);
        connect(this, &TMainForm::ViewOptionsChanged, m_magnifier, &TMagnifier::ViewOptionsChanged);
        connect(m_magnifier, &TMagnifier::Hidden, this, [this] { Magnifier1->setChecked(false); });
    }
    if (m_magnifier == nullptr)
        return;
    if (show) {
        m_magnifier->show();
        m_magnifier->raise();
        m_magnifier->activateWindow();
    } else {
        m_magnifier->hide();
    }
}

void TMainForm::About1Click()
{
    if (auto* aboutBox = findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly))
        aboutBox->exec();
}
