#pragma once

#include "common/BackgroundPass.h"
#include "common/FrameThrottle.h"
#include "sheet/ContactSheetPictures.h"

#include <EntryFilter.h>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class ContactSheetDelegate;
class ContactSheetModel;
class ContactSheetView;
class QAction;
class QComboBox;
class QLabel;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLineEdit;
class PassProgress;
class ViewerState;

// The contact sheet: a tool window of the main window with every entry of the open index in
// a grid of cells that wraps to the window's width, each cell the entry's picture (decoded
// only when it is painted, see ContactSheetPictures) over its number, and a line at the
// bottom that sums the files up from the index alone.
//
// It is handed the viewer's shared state, read-only: it shows its files, its schemes and
// its background, and highlights the current entry and keeps it in view, following every
// change at most once per frame. A click, a key or Enter chooses an entry only by asking
// the main window for it, exactly as typing its number into the index field does; a double
// click or Enter also says so (EntryActivated), for the main window to open the magnifier.
// The filter field narrows the grid to the entries that pass its words (render::EntryFilter),
// from the index at once; words about the pixels start a pass over every entry in the
// background (BackgroundPass), and the grid fills in as its marks arrive. The line below the
// grid describes the current cell, and the summary says how many entries the filter shows.
// While a second installation is compared (File > Compare With Folder, or a folder dropped
// on the sheet), the same background pass compares every entry with it: each cell is framed
// by how it compared, and the summary counts them. When that installation's index is the
// longer, its further entries follow this one's last, pictured from its files; choosing one
// leaves the main window where it is, and the line below the grid says why.
//
// Of its own it holds the pictures made for its cells (kept beside the decodes every window
// shares), which it drops when closed; the cell size it is set to lives in its delegate,
// which paints the cells and gives the view their size.
class TContactSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr std::array<int, 5> kCellSizes { 32, 48, 64, 96, 128 };
    static constexpr int kDefaultCellSize = 64;
    static constexpr int kDefaultWidth = 612;
    static constexpr int kDefaultHeight = 560;

    TContactSheet(const ViewerState& state, QWidget* owner);
    ~TContactSheet() override;

    // The controls.
    QLabel* FilterLabel = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QLabel* CellSizeLabel = nullptr;
    QComboBox* CellSizeBox = nullptr;
    ContactSheetView* View = nullptr;
    QLabel* CellStatusLabel = nullptr;
    QLabel* SummaryLabel = nullptr;
    PassProgress* Progress = nullptr;
    QAction* SameSizeAction = nullptr;
    QAction* CopyNumbersAction = nullptr;

    ContactSheetModel* Model() const { return m_model; }
    ContactSheetDelegate* Delegate() const { return m_delegate; }
    const ContactSheetPictures& Pictures() const { return m_pictures; }
    // The passes over every entry's pixels, and what they learned of the open files.
    BackgroundPass& Pass() { return m_pass; }
    // Runs the colour pass over the open files, from the first entry it has not reached;
    // nothing when it runs, or reached every entry.
    void StartColorPass();
    // Runs the comparison with the second installation, from the first entry it has not
    // reached; nothing when it runs, reached every entry, or there is nothing to compare.
    void StartComparisonPass();
    int CellSize() const;
    void SetCellSize(int side);
    // The next larger (positive) or smaller cell size, by `steps`, held to the sizes there are.
    void StepCellSize(int steps);
    // The filter as last applied.
    const render::EntryFilter& Filter() const { return m_filter; }
    // How many times it has caught up with the current entry.
    int FollowCount() const { return m_follows; }
    // Catches up with the shared state now, rather than at the next frame.
    void RefreshNow();

signals:
    void Hidden(); // closed by its own close button, Escape, or the main window
    // An entry was double-clicked or had Enter pressed on it, once it was asked for: a
    // window that shows one entry closely may show it.
    void EntryActivated(int64_t entry);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A folder dropped on the sheet is opened to be compared with.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void FilesAboutToBeReplaced();
    void FilesReplaced();
    void ViewOptionsChanged();
    void Refresh();
    void FollowNow();
    void Follow();
    void SummariseFiles();
    void UpdateSummary();
    // The entries the colour pass reached, and those of them it could not decode whole.
    struct ColorCounts {
        int64_t Reached = 0;
        int64_t Undecodable = 0;
    };
    ColorCounts CountColorMarks() const;
    int64_t ShownEntryCount() const;
    void UpdateCellStatus();
    void ApplyFilter();
    // The entries the filter shows now; nothing when it shows every entry.
    std::optional<std::vector<int32_t>> FilteredEntries() const;
    std::vector<int32_t> MatchingEntries(int64_t first, int64_t last) const;
    void FilterApplied();
    void PassProgressed(int64_t first, int64_t last);
    void FilterSameSize();
    void CopyNumbers();
    void ShowCellMenu(const QPoint& at);
    void Choose(int64_t entry);
    void Activate(int64_t entry);

    const ViewerState& m_state;
    QWidget* m_owner;
    ContactSheetPictures m_pictures;
    BackgroundPass m_pass;
    ContactSheetModel* m_model = nullptr;
    ContactSheetDelegate* m_delegate = nullptr;
    render::EntryFilter m_filter;
    FrameThrottle m_refresh; // every refresh, so that the sheet paints at most once a frame
    bool m_followDue = false;
    bool m_repaintDue = false;
    bool m_summaryDue = false;
    QString m_filesSummary; // the index's own line, made once for the open files
    bool m_placed = false;
    int m_follows = 0;
    // The entry only the compared installation holds chosen last, while the main window
    // still shows what it showed then; -1 for none.
    int64_t m_thereChosen = -1;
};
