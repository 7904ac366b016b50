#include "widgets/ListPopupStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QTest>
#include <vector>

// The style belongs to the application object: before the application the test runs in,
// this program makes one whose combo box uses the style and lets it go again, as a test
// program that makes an application per case would.
class ListPopupStyleTest : public QObject {
    Q_OBJECT

private slots:
    void aLaterApplicationGetsAStyleOfItsOwn();
};

void ListPopupStyleTest::aLaterApplicationGetsAStyleOfItsOwn()
{
    QStyle* style = ListPopupStyle();
    QVERIFY(style != nullptr);
    QCOMPARE(style->parent(), qApp);
    QCOMPARE(style->styleHint(QStyle::SH_ComboBox_Popup), 0);
    QCOMPARE(ListPopupStyle(), style); // one style for every box of this application
}

int main(int argc, char* argv[])
{
    {
        // QApplication takes the options it knows out of its argv (-platform among them):
        // give it a copy, so that the application below sees them too.
        std::vector<char*> args(argv, argv + argc);
        args.push_back(nullptr);
        int count = argc;
        QApplication first(count, args.data());
        QComboBox box;
        box.setStyle(ListPopupStyle());
    }
    QApplication application(argc, argv);
    ListPopupStyleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListPopupStyleTest.moc"
