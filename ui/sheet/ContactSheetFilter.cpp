// The contact sheet's filter, its background passes (the colours, the comparison) and the
// summary line under the grid; the window itself is ContactSheet.cpp.
#include "common/Shortcuts.h"
#include "common/ToolWindowKeys.h"
#include "common/ToolWindowPlacement.h"
#include "folders/FolderNames.h"
#include "model/ViewerState.h"
#include "sheet/ContactSheet.h"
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
#include <limits>

std::optional<std::vector<int32_t>> TContactSheet::FilteredEntries() const
{
    if (m_filter.Terms.empty())
        return std::nullopt;
    return MatchingEntries(0, std::numeric_limits<int64_t>::max());
}

// The entries from `first` to before `last` the filter shows, in order: those of the open
// index, then those only the compared installation's index holds, asked of their own
// records and graphics file.
std::vector<int32_t> TContactSheet::MatchingEntries(int64_t first, int64_t last) const
{
    std::vector<int32_t> entries = render::MatchingEntries(m_filter, m_state.Files().IndexStream,
        m_pass.Marks(), m_pictures.GraphicsBytes(), first, last);
    const int64_t here = m_state.EntryCount();
    if (m_state.FilesLoaded() && m_state.Comparing() && m_state.ComparedEntryCount() > here
        && last > here) {
        const std::vector<int32_t> there
            = render::MatchingEntries(m_filter, m_state.ComparedFiles().IndexStream, m_pass.Marks(),
                m_pictures.ComparedGraphicsBytes(), std::max(first, here), last);
        entries.insert(entries.end(), there.begin(), there.end());
    }
    return entries;
}

void TContactSheet::ApplyFilter()
{
    m_filter = render::ParseEntryFilter(FilterEdit->text().toStdString());
    // A word the filter does not understand shows in the field too, in red, besides being
    // named in the summary.
    QPalette palette = FilterEdit->palette();
    palette.setColor(QPalette::Text,
        m_filter.Unknown.empty() ? QApplication::palette(FilterEdit).color(QPalette::Text)
                                 : QColor(0xB0, 0x00, 0x00));
    FilterEdit->setPalette(palette);
    FilterEdit->setAccessibleDescription(
        QString::fromStdString(render::UnknownTermsText(m_filter)));
    std::optional<std::vector<int32_t>> shown = FilteredEntries();
    if (shown)
        m_model->ShowOnly(std::move(*shown));
    else if (m_model->Filtered())
        m_model->ShowAll();
    FilterApplied();
}

// What follows from the filter's rows: the colour pass when a word asks for it, the summary,
// the current cell.
void TContactSheet::FilterApplied()
{
    if (m_filter.NeedsColors())
        StartColorPass();
    UpdateSummary();
    if (isVisible())
        FollowNow();
    else
        UpdateCellStatus();
}

// Entries the pass reached may pass the filter now: they come after every entry shown.
// The cells' frames and the counts follow at most once a frame: the pass posts its chunks
// faster than that, and the summary is exact again when the pass ends (Finished).
void TContactSheet::PassProgressed(int64_t first, int64_t last)
{
    if (m_state.Comparing()) {
        m_repaintDue = true;
        m_summaryDue = true;
        m_refresh.Request();
    }
    if (!m_filter.NeedsColors() && !m_filter.NeedsComparison())
        return;
    m_model->Append(MatchingEntries(first, last));
    m_summaryDue = true;
    m_refresh.Request();
    // The current entry may have come in.
    if (isVisible() && !View->currentIndex().isValid())
        FollowNow();
}

void TContactSheet::FilterSameSize()
{
    const gamedata::TIndexEntry record = m_state.Record(m_state.CurrentEntryNumber());
    const gamedata::EntryKind kind = gamedata::KindOfEntry(record.Flags);
    if (kind != gamedata::EntryKind::Plain && kind != gamedata::EntryKind::RunLength)
        return;
    FilterEdit->setText(QString::fromStdString(
        render::WithExactSize(FilterEdit->text().toStdString(), record.Width, record.Height)));
}

void TContactSheet::CopyNumbers()
{
    const std::vector<int64_t> entries = View->SelectedEntries();
    if (entries.empty())
        return;
    QApplication::clipboard()->setText(QString::fromStdString(render::EntryRangesText(entries)));
}

void TContactSheet::ShowCellMenu(const QPoint& at)
{
    const QModelIndex index = View->indexAt(at);
    if (!index.isValid())
        return;
    // A cell outside the selection is chosen first, as a click would.
    if (!View->selectionModel()->isSelected(index))
        Choose(View->EntryAt(index));
    const gamedata::EntryKind kind
        = gamedata::KindOfEntry(m_state.Record(View->EntryAt(index)).Flags);
    SameSizeAction->setEnabled(
        kind == gamedata::EntryKind::Plain || kind == gamedata::EntryKind::RunLength);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("CellMenu"));
    menu.addAction(SameSizeAction);
    menu.addAction(CopyNumbersAction);
    menu.exec(View->viewport()->mapToGlobal(at));
    SameSizeAction->setEnabled(true);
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

void TContactSheet::StartComparisonPass()
{
    if (!m_state.FilesLoaded() || !m_state.Comparing() || m_pass.Running())
        return;
    const render::EntryMarks& marks = m_pass.Marks();
    const int64_t count = std::max(m_state.EntryCount(), m_state.ComparedEntryCount());
    int64_t first = 0;
    while (first < static_cast<int64_t>(marks.size())
        && render::EntryMark::ComparisonOf(marks[static_cast<size_t>(first)])
            != render::EntryMark::Comparison::NotCompared)
        ++first;
    if (first >= count)
        return;
    m_pass.Start(render::ComparisonPass(m_state.Files().IndexStream, m_state.Graphics(),
                     m_state.ComparedFiles().IndexStream, m_state.ComparedGraphics()),
        first);
}

// Every entry the sheet can show: the open index's, and while a longer one is compared,
// that one's further entries.
int64_t TContactSheet::ShownEntryCount() const
{
    return m_state.Comparing() ? std::max(m_state.EntryCount(), m_state.ComparedEntryCount())
                               : m_state.EntryCount();
}

TContactSheet::ColorCounts TContactSheet::CountColorMarks() const
{
    ColorCounts counts;
    for (const uint8_t mark : m_pass.Marks()) {
        if ((mark & render::EntryMark::kColorsReached) == 0)
            continue;
        ++counts.Reached;
        if ((mark & render::EntryMark::kColorsUndecodable) != 0)
            ++counts.Undecodable;
    }
    return counts;
}

// The index's own line walks every entry: it is made once for the files, not on each count
// of a pass.
void TContactSheet::SummariseFiles()
{
    m_filesSummary = QString::fromStdString(m_state.FilesLoaded()
            ? render::IndexSummaryText(
                render::SummariseIndex(m_state.Files().IndexStream, m_pictures.GraphicsBytes()))
            : render::NothingDrawnText(render::WholeImage(), false));
}

void TContactSheet::UpdateSummary()
{
    m_summaryDue = false;
    QString shown = m_filesSummary;
    if (m_state.Comparing()) {
        const render::ComparisonCounts counts = render::CountComparison(
            m_pass.Marks(), m_state.EntryCount(), m_state.ComparedEntryCount());
        shown += QStringLiteral("\nCompared: ")
            + QString::fromStdString(render::ComparisonSummaryText(counts)) + QLatin1Char('.');
    }
    if (!m_filter.Empty()) {
        QString match = QStringLiteral("%1 of %2 entries match")
                            .arg(QString::fromStdString(render::GroupDigits(m_model->rowCount())),
                                QString::fromStdString(render::GroupDigits(ShownEntryCount())));
        const ColorCounts colors = m_filter.NeedsColors() ? CountColorMarks() : ColorCounts {};
        if (m_filter.NeedsColors() && !m_pass.Complete())
            match += QStringLiteral(" so far (the pixels of %1 looked at)")
                         .arg(QString::fromStdString(render::GroupDigits(colors.Reached)));
        else if (m_filter.NeedsComparison() && !m_pass.Complete())
            match += QStringLiteral(" so far");
        match += QLatin1Char('.');
        // Entries whose pixels could not all be decoded pass no colour word, nor its
        // negation: the line says how many were left out so.
        if (colors.Undecodable > 0)
            match += QStringLiteral(" %1 could not be decoded (shown for no colour word).")
                         .arg(QString::fromStdString(render::GroupDigits(colors.Undecodable)));
        const std::string unknown = render::UnknownTermsText(m_filter);
        if (!unknown.empty())
            match += QStringLiteral(" %1 (left out of the filter).")
                         .arg(QString::fromStdString(unknown));
        shown = match + QLatin1Char('\n') + shown;
    }
    if (SummaryLabel->text() == shown)
        return;
    SummaryLabel->setText(shown);
    SummaryLabel->setAccessibleName(shown);
}
