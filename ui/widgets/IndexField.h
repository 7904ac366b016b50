#pragma once

#include "widgets/SunkenEdit.h"

#include <QString>

class QKeyEvent;

// The entry number field: five positions that take one digit each, typed over in place; a
// position with no digit shows the blank character "_". The first four positions may stay
// blank, so "_2345" and "02345" name the same entry.
//
// The five positions bind typing only. Text the program sets is shown as it stands, with
// any length ("100000" after stepping past entry 99999); typing keeps to five positions
// whatever the text's length: over a longer text it types into the first five characters
// and drops the rest ("100000" typed over with a 2 at the start reads "20000").
//
// Changed() is emitted on every change of the text, by typing or by the program, and
// never when the same text is set again. It is emitted synchronously, so a handler that
// sets the text runs again inside itself, once, with the new text.
class IndexField : public SunkenEdit {
    Q_OBJECT

public:
    static constexpr int kPositions = 5;
    static constexpr QChar kBlank = u'_';

    explicit IndexField(QWidget* parent = nullptr);

    // Sets the text as the program writes it, keeping the cursor where it was (so a step
    // made from the keyboard while typing leaves the typing position alone).
    void SetText(const QString& text);

signals:
    void Changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The text as typing sees it, always five positions: a program text shorter than
    // that is shown right-aligned behind blanks, as the optional leading positions would
    // hold it; one longer is cut to its first five characters.
    QString EditText() const;
    // How far a position of text() lies from the same position of EditText().
    int EditShift() const;
    // The cursor's position in EditText().
    int EditCursor() const;

    void TypeDigits(const QString& typed);
    void BlankSelection(QString& text, int& cursor) const;
    // Blanks the selection, or else the position before (backward) or after the cursor.
    void Erase(bool backward);
    void CutSelection();
    void PasteFrom(bool selectionClipboard);
    void Commit(const QString& text, int cursor);
    void TextChanged(const QString& text);

    QString m_lastText;
    int m_setTextDepth = 0; // SetText() calls running, the inner ones from change handlers
    int m_keptCursor = 0; // the cursor position before the outermost of them
};
