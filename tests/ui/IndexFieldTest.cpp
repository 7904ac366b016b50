/*
 * Checks how IndexField, a digit entry with five typing positions, answers keys, clipboard,
 * input-method commits, Tab focus and texts set by the program. The table in Typing_data drives
 * most of it: each row gives a start state, and PressKeys turns its key string into key events
 * before Typing compares the text, the cursor and the number of Changed signals. An underscore in
 * a text is a blanked position, which lets deletions leave the other digits where they are. The
 * remaining tests build their own field and follow one sequence each, mostly around when Changed
 * is emitted and where the cursor ends up.
 */
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <widgets/IndexField.h>

// A row's keys: text typed as it stands, except for these names in braces.
static void PressKeys(IndexField& field, const QString& keys)
{
    // The keys of this map keep their braces because the lookup below cuts the name out of the
    // string with both of them. An opening brace therefore always starts a name and cannot be
    // typed as text.
    static const QMap<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> named = {
        { "{bs}", { Qt::Key_Backspace, Qt::NoModifier } },
        { "{del}", { Qt::Key_Delete, Qt::NoModifier } },
        { "{home}", { Qt::Key_Home, Qt::NoModifier } },
        { "{end}", { Qt::Key_End, Qt::NoModifier } },
        { "{left}", { Qt::Key_Left, Qt::NoModifier } },
        { "{all}", { Qt::Key_A, Qt::ControlModifier } },
        { "{shift-left}", { Qt::Key_Left, Qt::ShiftModifier } },
        { "{undo}", { Qt::Key_Z, Qt::ControlModifier } },
        { "{cut}", { Qt::Key_X, Qt::ControlModifier } },
        { "{paste}", { Qt::Key_V, Qt::ControlModifier } },
        { "{kill-word}", { Qt::Key_Backspace, Qt::ControlModifier } },
        { "{keypad-7}", { Qt::Key_7, Qt::KeypadModifier } },
    };
    for (qsizetype i = 0; i < keys.size();) {
        if (keys[i] == u'{') {
            const qsizetype close = keys.indexOf(u'}', i);
            const auto key = named.value(keys.mid(i, close - i + 1));
            // An unlisted name yields a default pair whose key is 0. A failure returns from
            // PressKeys only, so the calling test still runs its comparisons and may report more
            // failures for the same row.
            QVERIFY2(key.first != 0, qPrintable("unknown key " + keys.mid(i, close - i + 1)));
            QTest::keyClick(&field, key.first, key.second);
            i = close + 1;
        } else {
            QTest::keyClicks(&field, QString(keys[i]));
            ++i;
        }
    }
}

class IndexFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: the function with the _data suffix fills the table, then
    // Typing runs once for each row.
    void Typing_data();
    void Typing();
    void ProgramTextIsKeptWhole();
    void ChangedRunsOnceMoreWhenTheHandlerRewritesTheText();
    void SetTextKeepsTheTypingPosition();
    void KeyboardEntrySelectsNothing();
    void ComposedTextTypesItsDigits();
};

void IndexFieldTest::Typing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAfter");
    // Counts signals, not keys: in the first row the two leading zeros only move the cursor, and
    // 1, 2 and 3 report once each, giving 3.
    QTest::addColumn<int>("changes");

    // Digits are typed over the positions; typing a digit that is already there changes
    // nothing and so reports nothing.
    QTest::newRow("type over") << "00000" << 0 << ""
                               << "00123"
                               << "00123" << 5 << 3;
    QTest::newRow("keypad digit") << "00000" << 4 << ""
                                  << "{keypad-7}"
                                  << "00007" << 5 << 1;
    QTest::newRow("past the last position") << "12345" << 5 << ""
                                            << "6"
                                            << "12345" << 5 << 0;
    QTest::newRow("not digits") << "12345" << 2 << ""
                                << "a- +,"
                                << "12345" << 2 << 0;
    // Blanking the selection and typing the digit count as one change, not two.
    QTest::newRow("select all, type") << "12345" << 5 << ""
                                      << "{all}9"
                                      << "9____" << 1 << 1;
    // Two steps left from 3 select positions 1 and 2. The 7 goes into position 1, position 2 is
    // blanked, and 4 and 5 stay in place.
    QTest::newRow("typed over a selection") << "12345" << 3 << ""
                                            << "{shift-left}{shift-left}7"
                                            << "17_45" << 2 << 1;
    // Each backspace blanks the position before the cursor and steps onto it: 1234_ at 4, then
    // 123__ at 3.
    QTest::newRow("backspace blanks") << "12345" << 5 << ""
                                      << "{bs}{bs}"
                                      << "123__" << 3 << 2;
    QTest::newRow("backspace at start") << "12345" << 0 << ""
                                        << "{bs}"
                                        << "12345" << 0 << 0;
    QTest::newRow("delete blanks in place") << "12345" << 0 << ""
                                            << "{del}"
                                            << "_2345" << 0 << 1;
    QTest::newRow("delete at end") << "12345" << 5 << ""
                                   << "{del}"
                                   << "12345" << 5 << 0;
    QTest::newRow("edits that would shift") << "12345" << 5 << ""
                                            << "{undo}{kill-word}"
                                            << "12345" << 5 << 0;
    QTest::newRow("moving changes nothing") << "12345" << 5 << ""
                                            << "{home}{end}{left}{all}"
                                            << "12345" << 5 << 0;
    // The digits 1, 2 and 3 fill positions 1 to 3 and the other characters are skipped. The whole
    // paste is reported once.
    QTest::newRow("paste types the digits") << "00000" << 1 << "1x2 3"
                                            << "{paste}"
                                            << "01230" << 4 << 1;
    // Only positions 3 and 4 are left from the cursor on, so 9 and 8 land and 765 is dropped.
    QTest::newRow("paste stops at the end") << "00000" << 3 << "98765"
                                            << "{paste}"
                                            << "00098" << 5 << 1;
    QTest::newRow("paste without digits") << "00000" << 1 << "abc"
                                          << "{paste}"
                                          << "00000" << 1 << 0;
    QTest::newRow("cut blanks the selection") << "12345" << 3 << ""
                                              << "{shift-left}{shift-left}{cut}"
                                              << "1__45" << 1 << 1;
    // Program texts: typing keeps to the five positions whatever the text's length. One
    // longer than five is typed into its first five characters and loses the rest; one
    // shorter is typed into as if right-aligned behind blanks.
    QTest::newRow("long text, typed over") << "100000" << 0 << ""
                                           << "2"
                                           << "20000" << 1 << 1;
    // The first key cuts the text to 20000. The keys 2 to 6 each change one position, and the 7
    // finds none left, hence five changes from six keys.
    QTest::newRow("long text, five digits at most") << "100000" << 0 << ""
                                                    << "234567"
                                                    << "23456" << 5 << 5;
    // With nowhere to type, the text is not cut either: all six characters stay.
    QTest::newRow("long text, typed past the fifth") << "100000" << 6 << ""
                                                     << "7"
                                                     << "100000" << 6 << 0;
    // The 3 counts as ____3, so the cursor before it stands at position 4. The 7 replaces the 3
    // and leaves the cursor at 5.
    QTest::newRow("short text") << "3" << 0 << ""
                                << "7"
                                << "____7" << 5 << 1;
    // The 42 counts as ___42 with the cursor at 5, so backspace blanks the 2 and stops at 4.
    QTest::newRow("short text, backspace") << "42" << 2 << ""
                                           << "{bs}"
                                           << "___4_" << 4 << 1;
}

void IndexFieldTest::Typing()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, cursorAfter);
    QFETCH(int, changes);

    IndexField field;
    field.setText(start);
    field.setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(clipboard);
    // Attached after the text and cursor are set, so that only signals caused by the row's keys
    // are counted.
    QSignalSpy changed(&field, &IndexField::Changed);

    PressKeys(field, keys);

    QCOMPARE(field.text(), text);
    QCOMPARE(field.cursorPosition(), cursorAfter);
    QCOMPARE(changed.size(), changes);
    // Only the cut row has a result outside the field: the clipboard must hold the selected
    // digits, without the blanks that replaced them.
    if (QTest::currentDataTag() == QByteArray("cut blanks the selection"))
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("23"));
}

void IndexFieldTest::ProgramTextIsKeptWhole()
{
    IndexField field;
    QSignalSpy changed(&field, &IndexField::Changed);

    field.SetText("100000");
    QCOMPARE(field.text(), QString("100000"));
    QCOMPARE(changed.size(), 1);

    // Writing the text already there emits nothing through either setter, so the count stays at 1.
    field.SetText("100000");
    field.setText("100000");
    QCOMPARE(changed.size(), 1);

    field.SetText("_2345");
    QCOMPARE(field.text(), QString("_2345"));
    QCOMPARE(changed.size(), 2);
}

void IndexFieldTest::ChangedRunsOnceMoreWhenTheHandlerRewritesTheText()
{
    // The window's handler pads the text to five digits and writes it back: it must run
    // again, nested, with the padded text, and stop there.
    IndexField field;
    QStringList seen;
    connect(&field, &IndexField::Changed, &field, [&] {
        seen << field.text();
        // This ends the recursion: rightJustified leaves a text of five characters as it is, so
        // the nested run writes back the same text and no further Changed follows.
        field.SetText(field.text().rightJustified(5, u'0'));
    });

    field.SetText("7");
    QCOMPARE(seen, QStringList({ "7", "00007" }));
    QCOMPARE(field.text(), QString("00007"));

    // Typing 1 over the first zero gives 10007, already five long, so here the handler runs once
    // and not nested.
    seen.clear();
    field.setCursorPosition(0);
    QTest::keyClicks(&field, "1");
    QCOMPARE(seen, QStringList({ "10007" }));
}

void IndexFieldTest::SetTextKeepsTheTypingPosition()
{
    IndexField field;
    field.setText("00123");
    field.setCursorPosition(2);
    field.SetText("00124");
    QCOMPARE(field.cursorPosition(), 2);
    // The new text has one character, so position 2 no longer exists and the cursor moves to its
    // end.
    field.SetText("7");
    QCOMPARE(field.cursorPosition(), 1);
}

void IndexFieldTest::KeyboardEntrySelectsNothing()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* field = new IndexField(&window);
    layout->addWidget(before);
    layout->addWidget(field);
    field->setText("00123");
    window.show();
    window.activateWindow();
    // A widget has focus only while its window is active, so the focus checks below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    before->setFocus();
    // Tab follows the order in which the widgets were created, from the plain line edit to the
    // field. A QLineEdit normally selects its whole text when entered this way. Here that would
    // make the 4 blank the other positions, as in the "select all, type" row.
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(field->hasFocus());
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClicks(field, "4");
    QCOMPARE(field->text(), QString("40123"));
}

void IndexFieldTest::ComposedTextTypesItsDigits()
{
    IndexField field;
    field.setText("00000");
    field.setCursorPosition(0);
    // Text still being composed is only a preview and must not reach text().
    QInputMethodEvent composing("12", {});
    QApplication::sendEvent(&field, &composing);
    QCOMPARE(field.text(), QString("00000"));

    QInputMethodEvent committed;
    // Committed text follows the same rule as a paste: 4 and 2 fill positions 0 and 1, and the x
    // is skipped without using a position.
    committed.setCommitString("4x2");
    QApplication::sendEvent(&field, &committed);
    QCOMPARE(field.text(), QString("42000"));
    QCOMPARE(field.cursorPosition(), 2);
}

// Supplies main with the application object that widgets and the clipboard need. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(IndexFieldTest)
#include "IndexFieldTest.moc"
