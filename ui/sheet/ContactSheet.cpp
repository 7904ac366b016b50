#include "sheet/ContactSheet.h"

#include "common/ToolWindowKeys.h"
#include "common/ToolWindowPlacement.h"
#include "model/ViewerState.h"
#include "sheet/ContactSheetDelegate.h"
#include "sheet/ContactSheetModel.h"
#include "sheet/ContactSheetView.h"
#include "sheet/PassProgress.h"
#include "widgets/FormFont.h"

#include <ImageWording.h>
#include <IndexSummary.h>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QHideEvent>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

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
        if (isVisible()) {
            m_followDue = true;
            m_refresh.Request();
        }
    });
    connect(&m_state, &ViewerState::FilesAboutToBeReplaced, this,
        &TContactSheet::FilesAboutToBeReplaced);
    connect(&m_state, &ViewerState::FilesReplaced, this, &TContactSheet::FilesReplaced);
    connect(&m_state, &ViewerState::ViewOptionsChanged, this, &TContactSheet::ViewOptionsChanged);
    UpdateSummary();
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

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setTextFormat(Qt::PlainText);
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Progress = new PassProgress(m_pass, this);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    tools->addWidget(CellSizeLabel);
    tools->addWidget(CellSizeBox);
    tools->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(View, 1);
    layout->addWidget(SummaryLabel);
    layout->addWidget(Progress);

    connect(CellSizeBox, &QComboBox::activated, this,
        [this](int item) { SetCellSize(CellSizeBox->itemData(item).toInt()); });
    connect(View, &ContactSheetView::EntryChosen, this, &TContactSheet::Choose);
    connect(View, &ContactSheetView::EntryActivated, this, &TContactSheet::Activate);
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

void TContactSheet::FilesAboutToBeReplaced()
{
    // The pass reads the open graphics file: it ends before the file closes, and what it
    // learned of these files goes with them.
    m_pass.Drop();
    m_model->BeginReplace();
}

void TContactSheet::FilesReplaced()
{
    m_pictures.FilesReplaced();
    m_model->EndReplace();
    UpdateSummary();
    if (isVisible())
        FollowNow();
}

void TContactSheet::StartColorPass()
{
    if (!m_state.FilesLoaded() || m_pass.Running())
        return;
    const render::EntryMarks& marks = m_pass.Marks();
    int64_t first = 0;
    while (first < static_cast<int64_t>(marks.size())
        && (marks[static_cast<size_t>(first)] & render::EntryMark::kColorsReached) != 0)
        ++first;
    if (first >= m_state.EntryCount())
        return;
    m_pass.Start(render::ColorPass(m_state.Files().IndexStream, m_state.Graphics()), first);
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
}

// The current entry highlighted and in view.
void TContactSheet::Follow()
{
    ++m_follows;
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const auto entry
        = static_cast<int>(std::clamp<int64_t>(m_state.CurrentEntryNumber(), 0, count - 1));
    const QModelIndex index = m_model->index(entry, 0);
    if (View->selectionModel()->currentIndex() != index)
        View->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    View->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TContactSheet::UpdateSummary()
{
    const std::string text = m_state.FilesLoaded()
        ? render::IndexSummaryText(
            render::SummariseIndex(m_state.Files().IndexStream, m_pictures.GraphicsBytes()))
        : render::NothingDrawnText(render::WholeImage(), false);
    const QString shown = QString::fromStdString(text);
    if (SummaryLabel->text() == shown)
        return;
    SummaryLabel->setText(shown);
    SummaryLabel->setAccessibleName(shown);
}

// The main window makes the entry current, as typing its number would; the highlight
// follows at once, so that the next key moves on from there.
void TContactSheet::Choose(int64_t entry)
{
    m_state.AskForEntry(entry);
    FollowNow();
}

void TContactSheet::Activate(int64_t entry)
{
    Choose(entry);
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
}

void TContactSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refresh.Cancel();
    m_followDue = false;
    m_repaintDue = false;
    // Nothing is kept while the window is closed but the marks of the entries the pass
    // reached (a byte each), from which it goes on when the window opens again.
    m_pictures.Clear();
    m_pass.Stop();
    if (!event->spontaneous())
        emit Hidden();
}
