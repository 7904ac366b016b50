#include "sheet/ContactSheet.h"

#include "common/Shortcuts.h"
#include "common/ToolWindowKeys.h"
#include "common/ToolWindowPlacement.h"
#include "folders/FolderNames.h"
#include "model/ViewerState.h"
#include "sheet/ContactSheetDelegate.h"
#include "sheet/ContactSheetModel.h"
#include "sheet/ContactSheetView.h"
#include "sheet/PassProgress.h"
#include "widgets/FormFont.h"

#include <CellWording.h>
#include <EntryComparison.h>
#include <EntryRanges.h>
#include <ImageWording.h>
#include <IndexSummary.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

namespace {

// Accepts, as a copy, a drag of one local file or folder: the sheet only reads what is
// dropped.
bool AcceptFolderDrop(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile()
        || mime->urls().front().toLocalFile().isEmpty()
        || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

// The filter's words, as its tooltip lists them.
const char* const kFilterWords = "Shows only the entries that pass every word:\n"
                                 "plain, rle, palette, none: the entry's kind\n"
                                 "64x32: an image of exactly that size\n"
                                 "w>100, h<=8, w=32: bounds on an image's width or height\n"
                                 "xoff<0, yoff>=-10: bounds on an image's offsets\n"
                                 "1000-2000, 1234: entry numbers\n"
                                 "past-end: an image that starts past the graphics file's end\n"
                                 "color1, color2: paints a byte of that remap range (looked "
                                 "for in the background)\n"
                                 "same, differs, only here, only there: while comparing with "
                                 "another installation, how the entry compared\n"
                                 "!word: the word negated";

// Escape in the filter field clears it and goes back to the grid, rather than closing the
// window.
class FilterEscape final : public QObject {
public:
    FilterEscape(QLineEdit& field, QWidget& grid)
        : QObject(&field)
        , m_field(field)
        , m_grid(grid)
    {
        field.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_field
            || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        m_field.clear();
        m_grid.setFocus(Qt::ShortcutFocusReason);
        return true;
    }

private:
    QLineEdit& m_field;
    QWidget& m_grid;
};

} // namespace

TContactSheet::TContactSheet(const ViewerState& state, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , m_state(state)
    , m_owner(owner)
    , m_pictures(state)
    , m_refresh(*this, [this] { Refresh(); })
{
    CreateControls();
    connect(&m_state, &ViewerState::EntryShown, this, [this] {
        m_pictures.NoteEntryShown();
        m_thereChosen = -1;
        if (isVisible()) {
            m_followDue = true;
            m_refresh.Request();
        }
    });
    connect(&m_state, &ViewerState::FilesAboutToBeReplaced, this,
        &TContactSheet::FilesAboutToBeReplaced);
    connect(&m_state, &ViewerState::FilesReplaced, this, &TContactSheet::FilesReplaced);
    connect(&m_state, &ViewerState::ViewOptionsChanged, this, &TContactSheet::ViewOptionsChanged);
    connect(&m_pass, &BackgroundPass::Progressed, this, &TContactSheet::PassProgressed);
    connect(&m_pass, &BackgroundPass::Finished, this, [this](bool stopped) {
        // What the last chunks left to the next frame is shown now, exactly.
        if (m_repaintDue) {
            m_repaintDue = false;
            View->viewport()->update();
        }
        UpdateSummary();
        // One pass runs at a time: the one that waited runs once the other ended by itself.
        if (!stopped && isVisible()) {
            if (m_filter.NeedsColors())
                StartColorPass();
            StartComparisonPass();
        }
    });
    // The cells show how each entry compared with a second installation, from the marks of
    // the comparison's pass, which reads that installation's files: it ends before they
    // close, and what it learned goes with them.
    m_model->SetMarks(&m_pass.Marks());
    // The entries only the other installation holds have cells of their own after this
    // one's last: they come and go with it, in a reset of the model.
    connect(&m_state, &ViewerState::ComparisonAboutToChange, this, [this] {
        m_pass.Drop();
        m_thereChosen = -1;
        m_model->BeginReplace();
    });
    connect(&m_state, &ViewerState::ComparisonChanged, this, [this] {
        m_pictures.ComparisonReplaced();
        m_model->EndReplace(FilteredEntries());
        FilterApplied();
        if (isVisible())
            StartComparisonPass();
        View->viewport()->update();
    });
    setAcceptDrops(true);
    SummariseFiles();
    UpdateSummary();
    UpdateCellStatus();
}

TContactSheet::~TContactSheet()
{
    // The pass reads the open files, which may go before this window does.
    m_pass.Drop();
    // The controls go after this object's own part; none of them may call back into it.
    m_refresh.Cancel();
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TContactSheet::CreateControls()
{
    setObjectName(QStringLiteral("ContactSheet"));
    setWindowTitle(QStringLiteral("Contact Sheet"));
    setAccessibleName(QStringLiteral("Contact Sheet"));
    setFont(FormFont());
    resize(kDefaultWidth, kDefaultHeight);

    FilterLabel = new QLabel(QStringLiteral("&Filter"), this);
    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    FilterEdit = new QLineEdit(this);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setAccessibleName(QStringLiteral("Filter"));
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setPlaceholderText(QStringLiteral("every entry"));
    FilterEdit->setToolTip(QString::fromUtf8(kFilterWords));
    FilterLabel->setBuddy(FilterEdit);

    CellSizeLabel = new QLabel(QStringLiteral("Cell &size"), this);
    CellSizeLabel->setObjectName(QStringLiteral("CellSizeLabel"));
    CellSizeLabel->setAccessibleName(QStringLiteral("Cell size"));
    CellSizeBox = new QComboBox(this);
    CellSizeBox->setObjectName(QStringLiteral("CellSizeBox"));
    CellSizeBox->setAccessibleName(QStringLiteral("Cell size"));
    CellSizeBox->setToolTip(QStringLiteral("The side of each cell's picture, in pixels"));
    for (const int side : kCellSizes)
        CellSizeBox->addItem(QStringLiteral("%1 \u00D7 %1").arg(side), side);
    CellSizeLabel->setBuddy(CellSizeBox);

    m_delegate = new ContactSheetDelegate(this);
    m_model = new ContactSheetModel(m_state, m_pictures, this);
    View = new ContactSheetView(m_pictures, this);
    View->setObjectName(QStringLiteral("View"));
    View->setAccessibleName(QStringLiteral("Entries"));
    View->setItemDelegate(m_delegate);
    View->setModel(m_model);

    CellStatusLabel = new QLabel(this);
    CellStatusLabel->setObjectName(QStringLiteral("CellStatusLabel"));
    CellStatusLabel->setTextFormat(Qt::PlainText);
    CellStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long description (a palette's log line, an entry the filter leaves out) wraps rather
    // than widening the window past the screen.
    CellStatusLabel->setWordWrap(true);

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setTextFormat(Qt::PlainText);
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Progress = new PassProgress(m_pass, this);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    tools->addWidget(FilterLabel);
    tools->addWidget(FilterEdit, 1);
    tools->addSpacing(8);
    tools->addWidget(CellSizeLabel);
    tools->addWidget(CellSizeBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(View, 1);
    layout->addWidget(CellStatusLabel);
    layout->addWidget(SummaryLabel);
    layout->addWidget(Progress);

    connect(CellSizeBox, &QComboBox::activated, this,
        [this](int item) { SetCellSize(CellSizeBox->itemData(item).toInt()); });
    connect(View, &ContactSheetView::EntryChosen, this, &TContactSheet::Choose);
    connect(View, &ContactSheetView::EntryActivated, this, &TContactSheet::Activate);
    connect(View, &ContactSheetView::EntryTyped, this, &TContactSheet::Choose);
    connect(View, &ContactSheetView::TypingChanged, this, &TContactSheet::UpdateCellStatus);
    connect(View, &ContactSheetView::CellSizeStepped, this, &TContactSheet::StepCellSize);
    connect(FilterEdit, &QLineEdit::textChanged, this, &TContactSheet::ApplyFilter);
    new FilterEscape(*FilterEdit, *View);

    // The grid's own keys, also in a cell's context menu.
    SameSizeAction = new QAction(QStringLiteral("Show Entries of This &Size"), View);
    SameSizeAction->setObjectName(QStringLiteral("SameSizeAction"));
    shortcuts::Set(SameSizeAction, shortcuts::Command::SheetSameSize);
    SameSizeAction->setShortcutContext(Qt::WidgetShortcut);
    connect(SameSizeAction, &QAction::triggered, this, &TContactSheet::FilterSameSize);
    CopyNumbersAction = new QAction(QStringLiteral("&Copy Entry Numbers"), View);
    CopyNumbersAction->setObjectName(QStringLiteral("CopyNumbersAction"));
    shortcuts::Set(CopyNumbersAction, shortcuts::Command::SheetCopyNumbers);
    CopyNumbersAction->setShortcutContext(Qt::WidgetShortcut);
    connect(CopyNumbersAction, &QAction::triggered, this, &TContactSheet::CopyNumbers);
    View->addAction(SameSizeAction);
    View->addAction(CopyNumbersAction);
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(View, &QWidget::customContextMenuRequested, this, &TContactSheet::ShowCellMenu);
    shortcuts::Add(this, shortcuts::Command::SheetFilter, [this] {
        FilterEdit->setFocus(Qt::ShortcutFocusReason);
        FilterEdit->selectAll();
    });
    shortcuts::Add(this, shortcuts::Command::SheetCellLarger, [this] { StepCellSize(1); });
    shortcuts::Add(this, shortcuts::Command::SheetCellSmaller, [this] { StepCellSize(-1); });
    connect(View, &ContactSheetView::CellsLeftOut, this, [this] {
        m_repaintDue = true;
        m_refresh.Request();
    });
    // A resize lays the cells out again (a moment later, in the view's own time) while the
    // view keeps its scroll offset in pixels, which may leave the current cell out of view:
    // the new layout changes the scroll range, and the current cell is brought back then.
    connect(
        View->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] {
            const QModelIndex current = View->currentIndex();
            if (current.isValid())
                View->scrollTo(current, QAbstractItemView::EnsureVisible);
        },
        Qt::QueuedConnection);
    CloseOnEscape(*this);
    ReturnFocusToOpener(*this);

    SetCellSize(kDefaultCellSize);
}

int TContactSheet::CellSize() const
{
    return m_delegate->CellSize();
}

void TContactSheet::SetCellSize(int side)
{
    const auto* found = std::find(kCellSizes.begin(), kCellSizes.end(), side);
    if (found == kCellSizes.end())
        return;
    const int item = static_cast<int>(found - kCellSizes.begin());
    if (CellSizeBox->currentIndex() != item)
        CellSizeBox->setCurrentIndex(item);
    m_delegate->SetCellSize(side);
    m_pictures.SetCellSize(side);
    View->setGridSize(m_delegate->GridSize(View->fontMetrics()));
    if (isVisible())
        FollowNow();
}

void TContactSheet::StepCellSize(int steps)
{
    const auto* found = std::find(kCellSizes.begin(), kCellSizes.end(), CellSize());
    const auto at = found == kCellSizes.end() ? 0 : static_cast<int>(found - kCellSizes.begin());
    const int next = std::clamp(at + steps, 0, static_cast<int>(kCellSizes.size()) - 1);
    SetCellSize(kCellSizes[static_cast<size_t>(next)]);
}

void TContactSheet::FilesAboutToBeReplaced()
{
    // The pass reads the open graphics file: it ends before the file closes, and what it
    // learned of these files goes with them.
    m_pass.Drop();
    m_thereChosen = -1;
    m_model->BeginReplace();
}

void TContactSheet::FilesReplaced()
{
    m_pictures.FilesReplaced();
    SummariseFiles();
    // The same words, asked of the new files within the same reset.
    m_model->EndReplace(FilteredEntries());
    FilterApplied();
    // Compared anew with the second installation.
    if (isVisible())
        StartComparisonPass();
}

void TContactSheet::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptFolderDrop(event);
}

void TContactSheet::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptFolderDrop(event);
}

// A folder dropped on the sheet is one to compare with: asked of the main window, which
// alone opens files, once the drop is over.
void TContactSheet::dropEvent(QDropEvent* event)
{
    if (!AcceptFolderDrop(event))
        return;
    const QString folder = DroppedFolder(event->mimeData()->urls().front().toLocalFile());
    QMetaObject::invokeMethod(
        this, [this, folder] { m_state.AskToCompare(folder); }, Qt::QueuedConnection);
}

void TContactSheet::ViewOptionsChanged()
{
    m_pictures.UpdateColours();
    View->viewport()->update();
}

void TContactSheet::RefreshNow()
{
    FollowNow();
}

void TContactSheet::FollowNow()
{
    m_followDue = true;
    m_refresh.RunNow();
}

// What came since the last frame: a new current entry to follow, cells to paint again.
void TContactSheet::Refresh()
{
    if (m_followDue) {
        m_followDue = false;
        Follow();
    }
    if (m_repaintDue) {
        m_repaintDue = false;
        View->viewport()->update();
    }
    if (m_summaryDue)
        UpdateSummary();
}

// The current entry highlighted and in view.
void TContactSheet::Follow()
{
    ++m_follows;
    UpdateCellStatus();
    if (m_model->rowCount() == 0)
        return;
    const std::optional<int> row
        = m_model->RowOf(m_thereChosen >= 0 ? m_thereChosen : m_state.CurrentEntryNumber());
    if (!row) {
        // The filter leaves the main window's entry out: no cell is current.
        View->selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(*row, 0);
    if (View->selectionModel()->currentIndex() != index)
        View->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    View->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TContactSheet::UpdateCellStatus()
{
    QString text;
    if (!View->TypedDigits().isEmpty()) {
        text = QStringLiteral("Go to entry %1\u2026").arg(View->TypedDigits());
    } else if (m_state.FilesLoaded() && m_thereChosen >= 0) {
        text = QStringLiteral("Entry %1 is only in the other installation: ")
                   .arg(QString::fromStdString(render::EntryNumberText(m_thereChosen)))
            + QString::fromStdString(
                render::EntryDescriptionText(m_state.ComparedRecord(m_thereChosen)));
        if (!m_model->RowOf(m_thereChosen))
            text += QStringLiteral(" (not shown: the filter leaves it out)");
    } else if (m_state.FilesLoaded()) {
        const int64_t entry = m_state.CurrentEntryNumber();
        text = QString::fromStdString(render::CellStatusText(entry, m_state.Record(entry)));
        if (!m_model->RowOf(entry))
            text += QStringLiteral(" (not shown: the filter leaves it out)");
    }
    if (CellStatusLabel->text() == text)
        return;
    CellStatusLabel->setText(text);
    CellStatusLabel->setAccessibleName(text);
}

// The main window makes the entry current, as typing its number would; the highlight
// follows at once, so that the next key moves on from there.
//
// An entry only the compared installation holds cannot be shown there: the main window stays
// where it is, and the sheet makes the cell current and says why nothing else changed, until
// the main window shows another entry.
void TContactSheet::Choose(int64_t entry)
{
    if (m_model->OnlyThere(entry)) {
        m_thereChosen = entry;
        FollowNow();
        return;
    }
    m_thereChosen = -1;
    m_state.AskForEntry(entry);
    FollowNow();
}

void TContactSheet::Activate(int64_t entry)
{
    Choose(entry);
    // No window shows the open files' entries of a number they do not hold.
    if (m_model->OnlyThere(entry))
        return;
    emit EntryActivated(entry);
}

void TContactSheet::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        PlaceBesideOwner(*this, m_owner);
    }
    QWidget::showEvent(event);
    m_pictures.UpdateColours();
    FollowNow();
    View->setFocus();
    if (m_filter.NeedsColors())
        StartColorPass();
    StartComparisonPass();
}

void TContactSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refresh.Cancel();
    m_followDue = false;
    m_repaintDue = false;
    if (m_summaryDue)
        UpdateSummary();
    // Nothing is kept while the window is closed but the marks of the entries the pass
    // reached (a byte each), from which it goes on when the window opens again.
    m_pictures.Clear();
    m_pass.Stop();
    if (!event->spontaneous())
        emit Hidden();
}
