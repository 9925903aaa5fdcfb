// An empty page makes no code on every page, the Text page's grey hint lines included (a text
// that reads as the hint is still a text); what a read finds wrong with a record is said in the
// note; the preview names a record as the page shows it; the actions pressed in code only are
// out of the screen reader's tree.
#include "support/OutsideReaders.h"
#include "support/window/Expect.h"
#include "support/window/WindowFixture.h"
#include "support/window/Zbar.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <ctime>

namespace {

const QString kEmpty = QStringLiteral("The page is empty: no code is made.");

void Focus(QWidget* Widget, QEvent::Type Type, Qt::FocusReason Reason) {
  QFocusEvent Event(Type, Reason);
  QApplication::sendEvent(Widget, &Event);
}

// Every name, and every object's name, in the accessibility tree under Root.
void Names(QAccessibleInterface* Root, QStringList& Out) {
  for (int I = 0; I < Root->childCount(); ++I) {
    QAccessibleInterface* Child = Root->child(I);
    if (!Child) continue;
    Out << Child->text(QAccessible::Name);
    if (QObject* Object = Child->object()) Out << Object->objectName();
    Names(Child, Out);
  }
}

} // namespace

TEST_F(TWindowTest, TheHintLinesAreNoTextButATextThatReadsAsTheHintIs) {
  TForm1& F = Form();
  F.PageControl1->setCurrentIndex(0);
  ASSERT_EQ(TForm1::MemoLines(F.MemoText).toStdU16String(), kHintLines) << "the hint shows";
  F.CreateCodeBtn->click();
  EXPECT_TRUE(Picture().isNull()) << "no code of the hint's 223 bytes";
  EXPECT_EQ(F.NoteLabel->text(), kEmpty);

  // Select all, Delete, leave the field: the hint comes back, and it is no text.
  Focus(F.MemoText, QEvent::FocusIn, Qt::MouseFocusReason);
  F.MemoText->setPlainText(QStringLiteral("mine"));
  F.MemoText->selectAll();
  QTest::keyClick(F.MemoText, Qt::Key_Delete);
  Focus(F.MemoText, QEvent::FocusOut, Qt::TabFocusReason);
  ASSERT_EQ(TForm1::MemoLines(F.MemoText).toStdU16String(), kHintLines);
  F.CreateCodeBtn->click();
  EXPECT_EQ(QRText(), u"");
  EXPECT_EQ(F.NoteLabel->text(), kEmpty);
  Clipboard.clear();
  F.CopyToClipboardBtn->click();
  EXPECT_TRUE(Clipboard.empty()) << "nothing to copy";

  // The hint's words typed (or loaded) by the user are a text like any other.
  Focus(F.MemoText, QEvent::FocusIn, Qt::MouseFocusReason);
  EXPECT_EQ(TForm1::MemoLines(F.MemoText), QString()) << "entering takes the hint away";
  TForm1::SetMemoLines(F.MemoText, QString::fromStdU16String(kHintLines));
  Focus(F.MemoText, QEvent::FocusOut, Qt::TabFocusReason);
  Focus(F.MemoText, QEvent::FocusIn, Qt::MouseFocusReason);
  EXPECT_EQ(TForm1::MemoLines(F.MemoText).toStdU16String(), kHintLines) << "kept on entering";
  F.CreateCodeBtn->click();
  EXPECT_EQ(QRText(), kHintLines);
  EXPECT_EQ(DecodePicture(Picture(), 4), Utf8(kHintLines)) << "zbar reads the user's text";
  EXPECT_FALSE(F.NoteLabel->isVisible());
}

TEST_F(TWindowTest, AnEmptyPageMakesNoCodeOnEveryPage) {
  TForm1& F = Form();
  // Each page's fields as a new window has them; the Contact page in both formats.
  for (int Page = 1; Page < F.PageControl1->count(); ++Page) {
    for (int Format = 0; Format < (F.PageControl1->widget(Page) == F.TabSheet2 ? 2 : 1); ++Format) {
      SCOPED_TRACE(F.PageControl1->tabText(Page).toStdString() + " " + std::to_string(Format));
      F.PageControl1->setCurrentIndex(Page);
      if (F.PageControl1->currentWidget() == F.TabSheet2) {
        F.ContactFormat->setCurrentIndex(Format);
        F.ContactFormatChange();
      }
      F.CreateCodeBtn->click();
      EXPECT_EQ(F.NoteLabel->text(), kEmpty);
      EXPECT_FALSE(F.ReadBackLabel->isVisible()) << "no verdict without a code";
      EXPECT_TRUE(Picture().isNull());
      Clipboard.clear();
      F.CopyToClipboardBtn->click();
      EXPECT_TRUE(Clipboard.empty());
    }
  }
  // Blanks are no content; one field filled is.
  F.PageControl1->setCurrentIndex(1);
  F.EditURL->setText(QStringLiteral("   "));
  F.CreateCodeBtn->click();
  EXPECT_EQ(F.NoteLabel->text(), kEmpty);
  F.PageControl1->setCurrentWidget(F.TabSheet3);
  F.Hidden->setChecked(true); // a hidden network without a name: refused or noted, not "empty"
  F.CreateCodeBtn->click();
  EXPECT_NE(F.NoteLabel->text(), kEmpty);
  F.Hidden->setChecked(false);
  F.PageControl1->setCurrentWidget(F.TabSms);
  F.SmsMessage->setPlainText(QStringLiteral("hi"));
  F.CreateCodeBtn->click();
  EXPECT_NE(F.NoteLabel->text(), kEmpty);
}

TEST_F(TWindowTest, TheColourDialogOpensAtTheSwatchsOwnColour) {
  TForm1& F = Form();
  F.PageControl1->setCurrentIndex(1);
  F.EditURL->setText(QStringLiteral("HELLO"));
  ColorAnswers.push_back(QColor(200, 255, 200));
  QTest::mouseClick(F.BackColor, Qt::LeftButton);
  ColorAnswers.push_back(std::nullopt);
  QTest::mouseClick(F.MatrixColor, Qt::LeftButton);
  ColorAnswers.push_back(std::nullopt);
  QTest::mouseClick(F.BackColor, Qt::LeftButton);
  ASSERT_EQ(ColorDialogStarts.size(), 3u);
  EXPECT_EQ(ColorDialogStarts[0], QColor(Qt::white)) << "the back colour, not black";
  EXPECT_EQ(ColorDialogStarts[1], QColor(Qt::black)) << "the matrix's own colour";
  EXPECT_EQ(ColorDialogStarts[2], QColor(200, 255, 200));
}

TEST_F(TWindowTest, ThePreviewNamesARecordAsThePageShowsIt) {
  TForm1& F = Form();
  F.PageControl1->setCurrentWidget(F.TabEvent);
  F.EventSummary->setText(QStringLiteral("Feier"));
  F.EventStart->setText(QStringLiteral("2026-12-24T18:00"));
  F.CreateCodeBtn->click();
  ASSERT_TRUE(F.WaitForReadBack());
  QAccessibleInterface* Preview = QAccessible::queryAccessibleInterface(F.Image1);
  ASSERT_NE(Preview, nullptr);
  const QString Name = Preview->text(QAccessible::Name);
  EXPECT_TRUE(Name.contains(QStringLiteral(": Event: Feier, 24 December 2026 18:00 \u2014 ")))
      << Name.toStdString();
  EXPECT_FALSE(Name.contains(QStringLiteral("BEGIN"))) << Name.toStdString();

  // A plain text or an address is its own summary.
  F.PageControl1->setCurrentIndex(1);
  F.EditURL->setText(QStringLiteral("https://example.org"));
  F.CreateCodeBtn->click();
  ASSERT_TRUE(F.WaitForReadBack());
  EXPECT_TRUE(Preview->text(QAccessible::Name)
                  .startsWith(QStringLiteral("QR code, version 2-L: https://example.org \u2014")));
}

TEST_F(TWindowTest, ActionsPressedInCodeAreNotInTheScreenReadersTree) {
  TForm1& F = Form();
  QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(&F);
  ASSERT_NE(Window, nullptr);
  for (QWidget* Page : {F.Tab1, F.TabSheet2}) {
    F.PageControl1->setCurrentWidget(Page);
    QStringList All;
    Names(Window, All);
    EXPECT_TRUE(All.contains(QStringLiteral("Word Wrap")) || Page != F.Tab1) << "the walk works";
    EXPECT_FALSE(All.contains(QStringLiteral("DoInfoText")));
    EXPECT_FALSE(All.contains(QStringLiteral("DoVCard")));
  }
  // Neither is a control of a page, so neither is in the tab order.
  for (QWidget* Page : {F.Tab1, F.TabSheet2})
    for (const QPushButton* Button : Page->findChildren<QPushButton*>())
      EXPECT_FALSE(Button->isHidden() && Button->parentWidget() == Page)
          << Button->text().toStdString();
}

// What a read finds wrong with the record is said, once, while its fields are shown.
TEST_F(TWindowTest, AReadSaysWhyTheRecordIsNotValid) {
  TForm1& F = Form();
  struct TCase {
    const char* Bytes;
    QString Says; // in the note, exactly once
  };
  const TCase Cases[] = {
      {"geo:91,0", QStringLiteral("latitude")},
      {"BEGIN:VEVENT\r\nSUMMARY:Feier\r\nDTSTART:20261224T170000Z\r\n",
       QStringLiteral("The record is not valid: ")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Bytes);
    const QImage Code = OutsideCodePicture(TOutsideEncoder::Qrencode, Case.Bytes);
    ASSERT_FALSE(Code.isNull());
    F.ReadCodesIn(Code, QStringLiteral("x.png"));
    const QString Note = F.NoteLabel->text();
    EXPECT_EQ(Note.count(Case.Says, Qt::CaseInsensitive), 1) << Note.toStdString();
    EXPECT_TRUE(Note.startsWith(QStringLiteral("Read "))) << Note.toStdString();
  }
  EXPECT_EQ(F.EventSummary->text(), QStringLiteral("Feier")) << "the fields read are shown";
}
