#pragma once

#include "model/ViewerState.h"

#include <EntryCursor.h>
#include <GameHost.h>
#include <QImage>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ColorBox;
class IndexField;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QToolButton;
class SwatchComboBox;
class TContactSheet;
class TKeyboardShortcuts;
class TMagnifier;
class ViewBox;

// The main window: the view on the left, the index field, the arrow buttons and the colour
// selectors on the right, the information panel at the bottom and the menu. It owns all of
// the viewer's state for the whole run: what the windows share (the game's files, the
// current entry, the palette, the schemes and the background) in its ViewerState, which it
// alone changes and hands read-only to the other windows, and its navigation's own (the scan
// flags and the offset the index field last acted for).
//
// Navigation moves the cursor only through the cursor rules and then writes the entry
// number into the index field; the field's change handler is the one place that
// normalises the number, reads the entry and repaints the view. A scan is a loop inside
// its button's click handler that lets every pending event run between entries, so the
// other handlers (a second scan included) run nested inside it; the two scan flags are the
// only coordination between them.
//
// The game's files can also be opened by hand, from a folder chosen through File > Open
// Game Folder or dropped onto the window: the new files replace the open ones as a whole
// and the window starts over on entry 0; when they cannot be opened, a message box says
// why and nothing changes. A second installation is opened the same ways (File > Compare
// With Folder, a drop with Ctrl held, a drop on the contact sheet) beside the open one, only
// to be compared with it; File > Close Comparison forgets it.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 380;
    static constexpr int kClientHeight = 330; // with the information panel shown
    static constexpr int kInfoPanelHeight = 60;

    // Locates the game through `host` and opens its files; a problem is reported in a
    // message box before the constructor returns.
    explicit TMainForm(std::unique_ptr<gamedata::GameHost> host, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Asks the user for a folder, starting in `startFolder`; an empty answer means none
    // was chosen. The platform's folder dialog unless a test sets another.
    using FolderChooser = std::function<QString(const QString& startFolder)>;
    void SetFolderChooser(FolderChooser chooser);

    // The viewer's state.
    const ViewerState& State() const { return m_state; }
    const std::string& IndexPath() const { return m_state.Files().IndexPath; }
    const std::string& GraphicsPath() const { return m_state.Files().GraphicsPath; }
    const gamedata::SpriteIndex& IndexStream() const { return m_state.Files().IndexStream; }
    bool FilesLoaded() const { return m_state.FilesLoaded(); }
    const gamedata::TIndexEntry& CurrentEntry() const { return m_state.CurrentEntry(); }
    int32_t IndexOffset() const { return m_state.IndexOffset(); }
    bool ScanningUp() const { return m_scanningUp; }
    bool ScanningDown() const { return m_scanningDown; }
    int32_t RefreshedIndexOffset() const { return m_refreshedIndexOffset; }

    // How the view draws the current entry: the graphics file (null unless the game's files
    // are loaded), the palette, the schemes of the two colour selectors and the background.
    const gamedata::GraphicsSource* ViewGraphics() const { return m_state.Graphics(); }
    const render::TGamePalette& GamePalette() const { return m_state.GamePalette(); }
    render::RemapSelection ViewRemap() const { return m_state.Remap(); }
    QColor ViewBackground() const { return m_state.Background(); }

    // The magnifier window, once "&Magnifier" has first opened it (null before).
    TMagnifier* Magnifier() const { return m_magnifier.get(); }
    // The contact sheet, once "&Contact Sheet" has first opened it (null before).
    TContactSheet* ContactSheet() const { return m_contactSheet.get(); }

    // The window's controls.
    QFrame* Panel1 = nullptr;
    ViewBox* PaintBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    IndexField* MaskEdit1 = nullptr;
    QToolButton* SpeedButtonScanDown = nullptr;
    QToolButton* SpeedButtonStepDown = nullptr;
    QToolButton* SpeedButtonStepUp = nullptr;
    QToolButton* SpeedButtonScanUp = nullptr;
    SwatchComboBox* ComboBoxColor11 = nullptr;
    SwatchComboBox* ComboBoxColor22 = nullptr;
    ColorBox* ColorBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* LabeledEditStartAddress = nullptr;
    QLineEdit* LabeledEditWidth = nullptr;
    QLineEdit* LabeledEditHeight = nullptr;
    QLineEdit* LabeledEditXoff = nullptr;
    QLineEdit* LabeledEditYoff = nullptr;
    QLineEdit* LabeledEditFlags = nullptr;
    QAction* OpenGameFolder1 = nullptr;
    QAction* CompareWithFolder1 = nullptr;
    QAction* CloseComparison1 = nullptr;
    QAction* Quit1 = nullptr;
    QAction* IndexFile1 = nullptr; // shows the open index file's path (disabled)
    QAction* GraphicsFile1 = nullptr; // shows the open graphics file's path (disabled)
    QAction* ComparedFolder1 = nullptr; // the folder compared with, while there is one (disabled)
    QAction* IndexInfo1 = nullptr;
    QAction* PaletteEncounter1 = nullptr;
    QAction* Magnifier1 = nullptr;
    QAction* ContactSheet1 = nullptr;
    QAction* KeyboardShortcuts1 = nullptr;
    QAction* About1 = nullptr;

    // Event handlers, named after their control and event.
    void MaskEdit1Change();
    void SpeedButtonScanDownClick();
    void SpeedButtonStepDownClick();
    void SpeedButtonStepUpClick();
    void SpeedButtonScanUpClick();
    void PaintBox1Paint(QPainter* painter);
    void ColorBox1Change();
    void ComboBoxColor11Change();
    void ComboBoxColor22Change();
    void ComboBoxColor11DrawItem(QPainter& painter, int item, const QRect& itemRect);
    void ComboBoxColor22DrawItem(QPainter& painter, int item, const QRect& itemRect);
    void OpenGameFolder1Click();
    void CompareWithFolder1Click();
    void CloseComparison1Click();
    // The two check items have toggled their check mark when these run.
    void IndexInfo1Click();
    void PaletteEncounter1Click();
    void Magnifier1Click();
    void ContactSheet1Click();
    void KeyboardShortcuts1Click();
    void About1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // A folder, or a file in the folder, dropped onto the window opens that folder; with Ctrl
    // held, it is opened to be compared with.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreateView(QWidget* client);
    void CreateNavigation(QWidget* client);
    void CreateSelectors(QWidget* client);
    void CreateInformationPanel(QWidget* client);
    void CreateMenu();
    void ConnectHandlers();
    void FormCreate();
    void FormClose();
    void FormDestroy();

    void ShowInformation(const QString& text);
    std::optional<gamedata::GameFiles> FilesOfChosenFolder(const QString& folder);
    void OpenGameFolder(const QString& folder);
    void CompareWithFolder(const QString& folder);
    void ShowComparedFolder();
    void StartOver();
    void ShowOpenFiles();
    void ShowIndexEntry();
    void ShowEntryNumber();
    void Scan(gamedata::StepDirection direction);
    void Step(gamedata::StepDirection direction);
    std::array<QToolButton*, 4> ArrowButtons() const;
    void EnableNavigation();
    void ShowButtonDown(QToolButton* button, bool down);
    void SetClientHeight(int height);
    void ApplyDesktopColors();
    void SetViewBackground();
    void SchemeChosen();
    bool StepCursor(gamedata::StepDirection direction);
    void DrawSchemeItem(QPainter& painter, int item, const QRect& itemRect);

    std::unique_ptr<gamedata::GameHost> m_host;
    FolderChooser m_chooseFolder;

    // The game's files, the current entry and IndexOffset, the palette, the schemes and the
    // background. Declared before the tool windows below, which hold it: it is made before
    // them and goes after them.
    ViewerState m_state;
    bool m_scanningUp = false;
    bool m_scanningDown = false;
    int32_t m_refreshedIndexOffset = 0;

    QImage m_viewImage; // the view's pixels, refilled at every paint
    int m_scanDepth = 0; // scan loops running on the stack
    bool m_deleteDeferred = false; // a deleteLater() came while a scan loop ran
    bool m_placed = false; // centred on its first show, when its frame is known
    // The tool windows, created when first opened. Children of this window too (so that they
    // stay above it), but destroyed here, before the state they read.
    std::unique_ptr<TMagnifier> m_magnifier;
    std::unique_ptr<TContactSheet> m_contactSheet;
    // Created when first opened; it reads nothing of the state.
    TKeyboardShortcuts* m_keyboardShortcuts = nullptr;
};
