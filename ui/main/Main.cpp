#include "main/Main.h"

#include "about/About.h"
#include "folders/FolderChooser.h"
#include "help/KeyboardShortcuts.h"
#include "magnifier/Magnifier.h"
#include "sheet/ContactSheet.h"
#include "widgets/FormLayout.h"
#include "widgets/IndexField.h"

#include <GameFiles.h>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPalette>
#include <TP4pal.h>
#include <utility>
#include <widgets/SwatchComboBox.h>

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
    // The files close while the tool windows still hear of it; the windows themselves go
    // with their members, before the state they read.
    FormDestroy();
    // The controls go after this object's own part; none of them may call back into it
    // on the way.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TMainForm::FormCreate()
{
    m_refreshedIndexOffset = 0;
    // The state starts with no files (FilesLoaded false, an empty IndexStream), as the
    // search expects: what it finds replaces them.
    m_state.ReplaceFiles(gamedata::LocateGameFiles(*m_host));
    ShowOpenFiles();
    const gamedata::GameFiles& files = m_state.Files();
    if (files.Problem != gamedata::LocateProblem::None)
        ShowInformation(
            QString::fromStdString(gamedata::ProblemMessage(files.Problem, files.ProblemDetail)));

    m_state.SetIndexOffset(0);
    m_scanningUp = false;
    m_scanningDown = false;

    // The selectors' items carry no text: each is drawn as the swatch of its scheme. They
    // start on the schemes the renderer's selection starts with.
    const render::RemapSelection startSchemes;
    // Their tooltips and accessible names say the scheme's number, as the magnifier's
    // readout names it.
    for (const auto& [selector, startScheme] :
        { std::pair { ComboBoxColor22, startSchemes.Color2Scheme },
            std::pair { ComboBoxColor11, startSchemes.Color1Scheme } }) {
        for (int item = 0; item < render::kRemapSchemeCount; ++item)
            selector->addItem(QString());
        selector->setCurrentIndex(startScheme);
        selector->NameSchemes(selector == ComboBoxColor11 ? Label3->text() : Label2->text());
    }

    m_state.SetGamePalette(render::CreateGamePalette());

    ApplyDesktopColors();

    if (FilesLoaded())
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

void TMainForm::FormClose()
{
    m_scanningUp = false;
    m_scanningDown = false;
    // The tool windows close with the main window.
    if (m_magnifier != nullptr)
        m_magnifier->close();
    if (m_contactSheet != nullptr)
        m_contactSheet->close();
}

void TMainForm::FormDestroy()
{
    m_state.CloseFiles();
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

void TMainForm::Magnifier1Click()
{
    const bool show = Magnifier1->isChecked();
    if (show && m_magnifier == nullptr) {
        // A tool window of this one: it stays above it, and goes with it.
        m_magnifier = std::make_unique<TMagnifier>(m_state, this);
        connect(m_magnifier.get(), &TMagnifier::Hidden, this,
            [this] { Magnifier1->setChecked(false); });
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

void TMainForm::ContactSheet1Click()
{
    const bool show = ContactSheet1->isChecked();
    if (show && m_contactSheet == nullptr) {
        // A tool window of this one, like the magnifier.
        m_contactSheet = std::make_unique<TContactSheet>(m_state, this);
        connect(m_contactSheet.get(), &TContactSheet::Hidden, this,
            [this] { ContactSheet1->setChecked(false); });
        // An entry activated in the sheet (a double click, Enter) is shown in the magnifier.
        connect(m_contactSheet.get(), &TContactSheet::EntryActivated, this, [this] {
            if (!Magnifier1->isChecked())
                Magnifier1->trigger();
        });
    }
    if (m_contactSheet == nullptr)
        return;
    if (show) {
        m_contactSheet->show();
        m_contactSheet->raise();
        m_contactSheet->activateWindow();
    } else {
        m_contactSheet->hide();
    }
}

// Not modal: the table can stay open while the keys are tried in the other windows.
void TMainForm::KeyboardShortcuts1Click()
{
    if (m_keyboardShortcuts == nullptr)
        m_keyboardShortcuts = new TKeyboardShortcuts(this);
    m_keyboardShortcuts->show();
    m_keyboardShortcuts->raise();
    m_keyboardShortcuts->activateWindow();
}

void TMainForm::About1Click()
{
    if (auto* aboutBox = findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly))
        aboutBox->exec();
}
