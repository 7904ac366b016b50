#pragma once

#include <EntryCursor.h>
#include <GameFiles.h>
#include <GameHost.h>
#include <GraphicsFile.h>
#include <IndexEntry.h>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <RemapColors.h>
#include <SpriteIndex.h>
#include <TP4pal.h>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
class TMagnifier;
class ViewBox;

// The main window: the view on the left, the index field, the arrow buttons and the colour
// selectors on the right, the information panel at the bottom and the menu. It holds all
// of the viewer's state, from the game's files to the current entry, for the whole run.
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
// why and nothing changes.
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
    const std::string& IndexPath() const { return m_files.IndexPath; }
    const std::string& GraphicsPath() const { return m_files.GraphicsPath; }
    const gamedata::SpriteIndex& IndexStream() const { return m_files.IndexStream; }
    bool FilesLoaded() const { return m_files.FilesLoaded; }
    const gamedata::TIndexEntry& CurrentEntry() const { return m_currentEntry; }
    int32_t IndexOffset() const { return m_indexOffset; }
    bool ScanningUp() const { return m_scanningUp; }
    bool ScanningDown() const { return m_scanningDown; }
    int32_t RefreshedIndexOffset() const { return m_refreshedIndexOffset; }

    // How the view draws the current entry, read by the view's paint and the magnifier: the
    // graphics file (null unless the game's files are loaded), the palette, the schemes of
    // the two colour selectors and the background colour.
    const gamedata::GraphicsSource* ViewGraphics() const;
    const render::TGamePalette& GamePalette() const { return m_gamePalette; }
    render::RemapSelection ViewRemap() const;
    QColor ViewBackground() const;

    // The magnifier window, once "&Magnifier" has first opened it (null before).
    TMagnifier* Magnifier() const { return m_magnifier; }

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
    QAction* IndexFile1 = nullptr; // shows the open index file's path (disabled)
    QAction* GraphicsFile1 = nullptr; // shows the open graphics file's path (disabled)
    QAction* IndexInfo1 = nullptr;
    QAction* PaletteEncounter1 = nullptr;
    QAction* Magnifier1 = nullptr;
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
    // The two check items have toggled their check mark when these run.
    void IndexInfo1Click();
    void PaletteEncounter1Click();
    void Magnifier1Click();
    void About1Click();

signals:
    // The view has been repainted with a new current entry.
    void EntryShown();
    // A scheme or the background colour changed; the view has been repainted.
    void ViewOptionsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // A folder, or a file in the folder, dropped onto the window opens that folder.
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
    void OpenGameFolder(const QString& folder);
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
    void DrawSchemeItem(QPainter& painter, int item, const QRect& itemRect);

    std::unique_ptr<gamedata::GameHost> m_host;
    FolderChooser m_chooseFolder;

    // IndexPath, GraphicsPath, IndexStream, GraphicsStream and FilesLoaded, as located.
    gamedata::GameFiles m_files;
    gamedata::TIndexEntry m_currentEntry;
    int32_t m_indexOffset = 0;
    render::TGamePalette m_gamePalette;
    bool m_scanningUp = false;
    bool m_scanningDown = false;
    int32_t m_refreshedIndexOffset = 0;

    QImage m_viewImage; // the view's pixels, refilled at every paint
    int m_scanDepth = 0; // scan loops running on the stack
    bool m_deleteDeferred = false; // a deleteLater() came while a scan loop ran
    bool m_placed = false; // centred on its first show, when its frame is known
    TMagnifier* m_magnifier = nullptr; // created when first opened
};
