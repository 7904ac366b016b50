/*
 * Lays out a small fixed-size dialog at hard-coded pixel positions: a bevelled panel with the icon
 * and labels, a text box below it and an OK button at the bottom. The constructor creates the
 * widgets and then calls FormCreate, which fills the text box from HelpLines. The children belong
 * to their Qt parents, which delete them, so the member pointers need no cleanup here. Each show
 * centres the dialog again, while the text is set only once, during construction.
 */
#include "about/About.h"

#include "ProgramVersion.h"
#include "widgets/FormFont.h"
#include "widgets/FormLayout.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(FormFont());
    // This is the client area; the window system adds the title bar and frame around it.
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);

    // A lowered outer and a raised inner bevel: Qt draws that pair as a sunken box.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    // The panel ends at x = 8 + 281 = 289 of 298 and at y = 113. The text box shares its left edge
    // and width and runs from y = 120 to 209; the button runs from 220 to 245 of 252. A change to
    // one height has to be carried through the rest.
    Panel1->setGeometry(8, 8, 281, 105);

    // The 32 x 32 picture is stretched to its frame pixel for pixel, without smoothing.
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    // Reads the label's size, so it has to follow setGeometry: only then is the target 65 x 57.
    ProgramIcon->setPixmap(QPixmap::fromImage(ProgramIconImage().scaled(
        ProgramIcon->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    ProgramIcon->setAccessibleName(QStringLiteral("Program icon"));

    ProductName = AddLabel(Panel1, "ProductName", QStringLiteral("Spriteglass"), 128, 12);
    Version = AddLabel(Panel1, "Version",
        QStringLiteral("Version %1").arg(QLatin1String(kProgramVersion)), 160, 32);
    Copyright
        = AddLabel(Panel1, "Copyright", QStringLiteral("By the Spriteglass developers"), 120, 50);
    Label1 = AddLabel(
        Panel1, "Label1", QStringLiteral("NOTE: images displayed by this program are"), 40, 72);
    Label2
        = AddLabel(Panel1, "Label2", QStringLiteral("the property of the game's makers."), 80, 88);

    // Created before the text box, so OK comes first in Qt's default tab order.
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(118, 220, 75, 25);
    OKButton->setDefault(true);
    OKButton->setAccessibleName(QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 120, 281, 89);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines wrap at the width of the box, so there is nothing to scroll to sideways.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setAccessibleName(QStringLiteral("About Spriteglass"));

    // Writes to Memo1, so it has to come after the text box is created.
    FormCreate();
}

// Pieces joined with + form one paragraph, which the text box wraps itself; an empty string
// becomes the blank line between paragraphs.
QStringList TAboutBox::HelpLines()
{
    return {
        QStringLiteral("This utility program displays the graphics images used within the "
                       "commercial game: ")
            + QStringLiteral("RollerCoaster Tycoon. The game and its images are the property "
                             "of its developer and its publisher."),
        QStringLiteral("You can enter an index number or click on the arrow buttons to move "
                       "through the images.")
            + QStringLiteral(" The color assignment can be modified with the color selection "
                             "boxes. There is no provision ")
            + QStringLiteral("for saving images."),
        QString(),
        QStringLiteral("This utility program was written to promote enjoyment of the commercial "
                       "game. You must have ")
            + QStringLiteral("a legitimate installation of the game in order to use this "
                             "utility. This utility program is in no way ")
            + QStringLiteral("supported or recognized by the game's developer, its publisher or "
                             "the distributors of the commercial game.")
            + QStringLiteral(" You should NOT bother them with any questions/complaints/etc "
                             "regarding this utility!"),
        QString(),
        QStringLiteral("This utility is provided \"as-is\" and is not warranted in any way. It "
                       "was tested only with the US version of ")
            + QStringLiteral("the Loopy Landscapes expansion."),
    };
}

void TAboutBox::FormCreate()
{
    // The lines as one text, laid out once: appended one by one, each would lay the
    // document out again, which showed in the start-up time.
    Memo1->setPlainText(HelpLines().join(u'\n'));
    // Puts the cursor on the first line, so the text opens at its beginning.
    Memo1->moveCursor(QTextCursor::Start);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
}
