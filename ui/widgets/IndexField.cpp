#include "widgets/IndexField.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString DigitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (IsDigit(c))
            digits += c;
    }
    return digits;
}

// Key presses that would edit the text in a way five fixed positions cannot: they are
// swallowed rather than passed to the line edit.
bool IsFreeTextEdit(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfLine)
        || event->matches(QKeySequence::DeleteCompleteLine);
}

} // namespace

IndexField::IndexField(QWidget* parent)
    : SunkenEdit(parent)
{
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    // Dropped text would be inserted, not typed over the positions.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &IndexField::TextChanged);
}

void IndexField::SetText(const QString& text)
{
    // The change handlers may set the text again from inside setText(): all of those
    // writes put the cursor back where it was before the first, and only move it when it
    // is elsewhere, since every move repaints the field.
    if (m_setTextDepth++ == 0)
        m_keptCursor = cursorPosition();
    setText(text);
    const int cursor = std::min<int>(m_keptCursor, static_cast<int>(this->text().size()));
    if (cursorPosition() != cursor)
        setCursorPosition(cursor);
    --m_setTextDepth;
}

void IndexField::TextChanged(const QString& text)
{
    if (text == m_lastText)
        return;
    m_lastText = text;
    emit Changed();
}

QString IndexField::EditText() const
{
    const QString current = text();
    if (current.size() > kPositions)
        return current.left(kPositions);
    return QString(EditShift(), kBlank) + current;
}

int IndexField::EditShift() const
{
    return std::max(0, kPositions - static_cast<int>(text().size()));
}

int IndexField::EditCursor() const
{
    return std::min(cursorPosition() + EditShift(), static_cast<int>(kPositions));
}

void IndexField::BlankSelection(QString& edit, int& cursor) const
{
    const int start = std::min(selectionStart() + EditShift(), static_cast<int>(edit.size()));
    const int end = std::min<int>(start + selectionLength(), static_cast<int>(edit.size()));
    for (int i = start; i < end; ++i)
        edit[i] = kBlank;
    cursor = start;
}

void IndexField::TypeDigits(const QString& typed)
{
    if (typed.isEmpty())
        return;
    QString edit = EditText();
    int cursor = EditCursor();
    if (hasSelectedText())
        BlankSelection(edit, cursor);
    else if (cursor >= edit.size())
        return; // past the last position: nothing is typed and the text stays as it is
    for (const QChar digit : typed) {
        if (cursor >= edit.size())
            break;
        edit[cursor++] = digit;
    }
    Commit(edit, cursor);
}

void IndexField::Erase(bool backward)
{
    QString edit = EditText();
    int cursor = EditCursor();
    if (hasSelectedText())
        BlankSelection(edit, cursor);
    else if (backward && cursor > 0)
        edit[--cursor] = kBlank;
    else if (!backward && cursor < edit.size())
        edit[cursor] = kBlank;
    Commit(edit, cursor);
}

void IndexField::CutSelection()
{
    if (!hasSelectedText())
        return;
    QGuiApplication::clipboard()->setText(selectedText());
    QString edit = EditText();
    int cursor = 0;
    BlankSelection(edit, cursor);
    Commit(edit, cursor);
}

void IndexField::PasteFrom(bool selectionClipboard)
{
    const QString source = QGuiApplication::clipboard()->text(
        selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard);
    TypeDigits(DigitsOf(source));
}

void IndexField::Commit(const QString& edit, int cursor)
{
    // Setting a new text runs the change handlers, which may write a text of their own;
    // the cursor then stays where typing left it, as far as that text reaches.
    if (edit != text())
        setText(edit);
    setCursorPosition(std::min<int>(cursor, static_cast<int>(text().size())));
}

void IndexField::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event == QKeySequence::Paste) {
        PasteFrom(false);
        return;
    }
    if (event == QKeySequence::Cut) {
        CutSelection();
        return;
    }
    if (IsFreeTextEdit(event))
        return;
    if (event->key() == Qt::Key_Backspace) {
        Erase(true);
        return;
    }
    if (event == QKeySequence::Delete || event->key() == Qt::Key_Delete) {
        Erase(false);
        return;
    }
    const QString typed = event->text();
    const bool command
        = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    if (!typed.isEmpty() && typed.front().isPrint() && !command) {
        TypeDigits(DigitsOf(typed));
        return;
    }

    // Everything else moves the cursor or the selection, or belongs to the window (Page
    // Up, Enter, ...). Should the line edit still change the text on some platform's key,
    // the change is taken back before anyone sees it.
    const QString before = text();
    const QSignalBlocker blocker(this);
    QLineEdit::keyPressEvent(event);
    if (text() != before) {
        const int cursor = cursorPosition();
        setText(before);
        setCursorPosition(std::min<int>(cursor, static_cast<int>(before.size())));
    }
}

void IndexField::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text arrives here instead of as key presses; only its digits are typed, and
    // nothing is shown while it is being composed.
    if (!isReadOnly())
        TypeDigits(DigitsOf(event->commitString()));
    event->accept();
}

void IndexField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entering the field from the keyboard selects nothing; typing starts at the first
    // position.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason)
        setCursorPosition(0);
}

void IndexField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteFrom(true);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void IndexField::contextMenuEvent(QContextMenuEvent* event)
{
    // The line edit's own menu would insert and delete freely; this one edits the way the
    // keys do.
    QMenu menu(this);
    const bool editable = !isReadOnly();
    const bool selection = hasSelectedText();
    menu.addAction(tr("Cu&t"), this, &IndexField::CutSelection)->setEnabled(editable && selection);
    menu.addAction(tr("&Copy"), this, &QLineEdit::copy)->setEnabled(selection);
    menu.addAction(tr("&Paste"), this, [this] { PasteFrom(false); })
        ->setEnabled(editable && !DigitsOf(QGuiApplication::clipboard()->text()).isEmpty());
    menu.addAction(tr("Delete"), this, [this] { Erase(false); })->setEnabled(editable && selection);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
    event->accept();
}
