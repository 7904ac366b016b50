// Navigation: the index field's change handler, the step buttons and the scans.
#include "main/Main.h"
#include "widgets/IndexField.h"
#include "widgets/ViewBox.h"

#include <EntryCursor.h>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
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

} // namespace

void TMainForm::ShowIndexEntry()
{
    gamedata::ShowIndexEntry(
        m_state.IndexOffset(), m_state.FilesLoaded(), IndexStream(), m_state.MutableCurrentEntry());
    const gamedata::IndexEntryTexts texts = gamedata::FormatIndexEntry(CurrentEntry());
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
    MaskEdit1->SetText(QString::number(gamedata::EntryNumber(IndexOffset())));
}

void TMainForm::MaskEdit1Change()
{
    QString text = MaskEdit1->text();
    text.replace(IndexField::kBlank, u'0');
    int32_t offset = IndexOffset();
    const bool clamped
        = gamedata::SetFromEntryNumber(EntryNumberFromText(text), IndexStream(), offset);
    m_state.SetIndexOffset(offset);
    if (clamped)
        text = QString::number(gamedata::EntryNumber(offset));
    ShowIndexEntry();
    while (text.size() < IndexField::kPositions)
        text.prepend(u'0');
    const bool entryChanged = offset != m_refreshedIndexOffset;
    m_refreshedIndexOffset = offset;
    // When this changes the field, the handler runs once more on the padded text: it
    // reads the same entry again and stops there.
    MaskEdit1->SetText(text);
    // The view is repainted at once, after the field holds its final text: a repaint
    // brings every waiting change of the window onto the screen, and the field is then
    // shown once per entry, padded, in the same update as the view.
    if (entryChanged) {
        PaintBox1->repaint();
        m_state.AnnounceEntryShown();
    }
}

// Moves the cursor one entry through the cursor rules; says whether it moved.
bool TMainForm::StepCursor(gamedata::StepDirection direction)
{
    int32_t offset = IndexOffset();
    const bool moved = gamedata::StepEntry(direction, IndexStream(), offset);
    m_state.SetIndexOffset(offset);
    return moved;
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
    StepCursor(direction);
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
    while (scanning && StepCursor(direction)) {
        ShowIndexEntry();
        ShowEntryNumber();
        // Input, paints and every other handler run here, this very handler included.
        QCoreApplication::processEvents();
        if (!alive)
            return;
    }
    --m_scanDepth;

    // At the end of the index the button comes up; the scan's flag stays as it is.
    if (up ? !gamedata::StepUpAllowed(IndexOffset(), IndexStream()) : IndexOffset() <= 0)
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
