// The Phone, SMS, Place, Event and Payment pages of the main window: their controls (laid out by
// layouts that grow with their captions), the page records they fill, the event's .ics Load and
// Save; the MeCard's fields of the Contact page; the pages found by kind, the record of the
// current kind, and the hold of a kind's lowest level on the error-correction list. The records
// themselves are made and refused in payload/.
#include "FormHelpers.h"
#include "Unit1.h"
#include "encoder/Mode.h"
#include "payload/PayloadFiles.h"
#include "payload/PayloadParse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A label above its field, tied to it for the keyboard and for screen readers.
void AddLabelled(QVBoxLayout* Column, const QString& Caption, QWidget* Field) {
  auto* Label = new QLabel(Caption);
  Label->setBuddy(Field);
  Column->addWidget(Label);
  Column->addWidget(Field);
}

// A typed amount in the form the payment record takes: grouped thousands in the window's
// language ("1.234,56" in German, "1,234.56" in English) lose their separators and keep the
// decimal point as a full stop; any other text goes on as typed (the record reads "12,50" and
// "12.50" alike, and refuses what is no amount).
QString RecordAmount(const QString& Typed) {
  const QLocale Language = TForm1::Language();
  const QString Group = QRegularExpression::escape(Language.groupSeparator());
  const QString Point = QRegularExpression::escape(Language.decimalPoint());
  const QRegularExpression Grouped(
      QStringLiteral("^(\\d{1,3}(?:%1\\d{3})+)(?:%2(\\d{1,2}))?$").arg(Group, Point));
  const QRegularExpressionMatch Match = Grouped.match(Typed.trimmed());
  if (!Match.hasMatch()) return Typed;
  QString Amount = Match.captured(1).remove(Language.groupSeparator());
  if (Match.hasCaptured(2)) Amount += QLatin1Char('.') + Match.captured(2);
  return Amount;
}

QLabel* HintLabel(const QString& Text) {
  auto* Hint = new QLabel(Text);
  Hint->setWordWrap(true);
  SetTextColor(Hint, QPalette::WindowText, kHintColor);
  return Hint;
}

QVBoxLayout* PageColumn(QWidget* Page) {
  auto* Column = new QVBoxLayout(Page);
  Column->setContentsMargins(8, 8, 8, 8);
  Column->setSpacing(3);
  return Column;
}

} // namespace

void TForm1::BuildPhonePage() {
  TabPhone = new QWidget;
  PageControl1->addTab(TabPhone, tr("Phone"));
  QVBoxLayout* Column = PageColumn(TabPhone);
  PhoneNumber = new QLineEdit;
  PhoneNumber->setToolTip(tr("The number to call, as you would dial it; blanks are left out"));
  AddLabelled(Column, tr("&Phone Number"), PhoneNumber);
  Column->addWidget(HintLabel(tr("e.g.  +49 30 1234-567   or   (030) 123 45 67")));
  PhoneExtension = new QLineEdit;
  PhoneExtension->setToolTip(tr("Digits the phone dials once the call connects, such as an "
                                "office extension (optional)"));
  PhoneExtension->setAccessibleName(tr("Extension"));
  AddLabelled(Column, tr("E&xtension (optional)"), PhoneExtension);
  Column->addStretch();
  WatchCopyKey(PhoneNumber);
  WatchCopyKey(PhoneExtension);
}

void TForm1::BuildSmsPage() {
  TabSms = new QWidget;
  PageControl1->addTab(TabSms, tr("SMS"));
  QVBoxLayout* Column = PageColumn(TabSms);
  SmsNumber = new QLineEdit;
  SmsNumber->setToolTip(tr("The number the message goes to"));
  AddLabelled(Column, tr("&Phone Number"), SmsNumber);
  SmsMessage = new QPlainTextEdit;
  SmsMessage->setTabChangesFocus(true);
  SmsMessage->setToolTip(tr("The text of the message; the phone lets the user change it before "
                            "sending"));
  AddLabelled(Column, tr("&Message"), SmsMessage);
  WatchCopyKey(SmsNumber);
  WatchCopyKey(SmsMessage);
}

void TForm1::BuildPlacePage() {
  TabPlace = new QWidget;
  PageControl1->addTab(TabPlace, tr("Place"));
  QVBoxLayout* Column = PageColumn(TabPlace);
  GeoLatitude = new QLineEdit;
  GeoLatitude->setToolTip(tr("Degrees north of the equator, -90 to 90; south is negative"));
  AddLabelled(Column, tr("&Latitude"), GeoLatitude);
  GeoLongitude = new QLineEdit;
  GeoLongitude->setToolTip(tr("Degrees east of Greenwich, -180 to 180; west is negative"));
  AddLabelled(Column, tr("L&ongitude"), GeoLongitude);
  GeoLabel = new QLineEdit;
  GeoLabel->setToolTip(tr("A name the map apps show at the point (optional)"));
  AddLabelled(Column, tr("La&bel (optional)"), GeoLabel);
  Column->addWidget(HintLabel(tr("Decimal degrees, e.g.  48.8584  and  2.2945  (at most 6 "
                                 "decimals are written)")));
  Column->addStretch();
  for (QLineEdit* Edit : {GeoLatitude, GeoLongitude, GeoLabel})
    WatchCopyKey(Edit);
}

void TForm1::BuildEventPage() {
  TabEvent = new QWidget;
  PageControl1->addTab(TabEvent, tr("Event"));
  QVBoxLayout* Column = PageColumn(TabEvent);
  EventSummary = new QLineEdit;
  EventSummary->setToolTip(tr("The event's title in the calendar"));
  AddLabelled(Column, tr("&Title"), EventSummary);

  auto* Times = new QHBoxLayout;
  auto* StartColumn = new QVBoxLayout;
  auto* EndColumn = new QVBoxLayout;
  EventStart = new QLineEdit;
  EventStart->setPlaceholderText(QStringLiteral("2026-12-24T18:00"));
  EventStart->setToolTip(tr("In the local time of this computer: 2026-12-24T18:00 (a blank for "
                            "the T will do); a date alone for an all-day event"));
  AddLabelled(StartColumn, tr("&Start"), EventStart);
  EventEnd = new QLineEdit;
  EventEnd->setPlaceholderText(QStringLiteral("2026-12-24T20:00"));
  EventEnd->setToolTip(tr("Optional; for an all-day event the last day"));
  AddLabelled(EndColumn, tr("&End"), EventEnd);
  Times->addLayout(StartColumn);
  Times->addLayout(EndColumn);
  Column->addLayout(Times);
  EventAllDay = new QCheckBox(tr("&All day"));
  EventAllDay->setToolTip(tr("Start and end are dates (2026-12-31); the end is the last day"));
  Column->addWidget(EventAllDay);
  EventLocation = new QLineEdit;
  EventLocation->setToolTip(tr("Where the event takes place"));
  AddLabelled(Column, tr("L&ocation"), EventLocation);
  EventDescription = new QPlainTextEdit;
  EventDescription->setTabChangesFocus(true);
  EventDescription->setToolTip(tr("A description of the event (optional)"));
  AddLabelled(Column, tr("&Description"), EventDescription);

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  LoadEventBtn = new QPushButton(tr("Load"));
  LoadEventBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  LoadEventBtn->setToolTip(tr("Take the first event of a calendar file (.ics)"));
  SaveEventBtn = new QPushButton(tr("Save"));
  SaveEventBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  SaveEventBtn->setToolTip(tr("Save the event as a calendar file (.ics) that calendar programs "
                              "import"));
  for (QPushButton* Button : {LoadEventBtn, SaveEventBtn}) {
    Button->setIconSize(QSize(16, 16));
    Buttons->addWidget(Button);
  }
  Column->addLayout(Buttons);
  for (QWidget* Field : std::initializer_list<QWidget*>{EventSummary, EventStart, EventEnd,
                                                        EventLocation, EventDescription})
    WatchCopyKey(Field);
  Wire(this, EventAllDay, &QCheckBox::clicked, &TForm1::CreateCodeBtnClick);
  Wire(this, LoadEventBtn, &QPushButton::clicked, &TForm1::LoadEventBtnClick);
  Wire(this, SaveEventBtn, &QPushButton::clicked, &TForm1::SaveEventBtnClick);
}

void TForm1::BuildPaymentPage() {
  TabPayment = new QWidget;
  PageControl1->addTab(TabPayment, tr("Payment"));
  auto* Column = PageColumn(TabPayment);
  auto* Form = new QFormLayout;
  Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  Form->setVerticalSpacing(4);
  const auto Row = [&](QLineEdit*& Edit, const QString& Caption, const QString& Tip) {
    Edit = new QLineEdit;
    Edit->setToolTip(Tip);
    auto* Label = new QLabel(Caption);
    Label->setBuddy(Edit);
    Form->addRow(Label, Edit);
    WatchCopyKey(Edit);
  };
  Row(PayName, tr("&Beneficiary"),
      tr("The name of the one who receives the money (at most 70 "
         "characters)"));
  Row(PayIBAN, tr("&IBAN"),
      tr("The beneficiary's account; checked, and never kept when the "
         "program closes"));
  Row(PayBIC, tr("BI&C"), tr("The beneficiary bank's BIC (optional within the euro area)"));
  Row(PayAmount, tr("&Amount (EUR)"),
      tr("0.01 to 999999999.99 euro (optional: the payer types "
         "it)"));
  Row(PayReference, tr("&Reference"),
      tr("A creditor reference RF… (ISO 11649), checked; or a "
         "remittance text, not both"));
  Row(PayRemittance, tr("Re&mittance"), tr("What the payment is for (at most 140 characters)"));
  Row(PayPurpose, tr("&Purpose code"),
      tr("Four letters such as CHAR (charity) or GDDS (goods); "
         "optional"));
  Row(PayInfo, tr("I&nformation"), tr("A note shown to the payer (at most 70 characters)"));
  Column->addLayout(Form);
  Column->addWidget(HintLabel(tr("A SEPA credit transfer (EPC QR code) that banking apps fill in "
                                 "by scanning. It is made at error correction M or higher.")));
  Column->addStretch();
}

// ---------------------------------------------------------------------------------------------
// Page records

TPhonePage TForm1::PhonePage() const {
  return TPhonePage{ToUtf16(PhoneNumber->text()), ToUtf16(PhoneExtension->text())};
}

TSmsPage TForm1::SmsPage() const {
  return TSmsPage{ToUtf16(SmsNumber->text()), ToUtf16(MemoLines(SmsMessage))};
}

TGeoPage TForm1::GeoPage() const {
  return TGeoPage{ToUtf16(GeoLatitude->text()), ToUtf16(GeoLongitude->text()),
                  ToUtf16(GeoLabel->text())};
}

TEventPage TForm1::EventPage() const {
  return TEventPage{ToUtf16(EventSummary->text()),  ToUtf16(EventStart->text()),
                    ToUtf16(EventEnd->text()),      EventAllDay->isChecked(),
                    ToUtf16(EventLocation->text()), ToUtf16(MemoLines(EventDescription))};
}

void TForm1::SetEventPage(const TEventPage& Page) {
  EventSummary->setText(ToQString(Page.Summary));
  EventStart->setText(ToQString(Page.Start));
  EventEnd->setText(ToQString(Page.End));
  EventAllDay->setChecked(Page.AllDay);
  EventLocation->setText(ToQString(Page.Location));
  SetMemoLines(EventDescription, ToQString(Page.Description));
}

TPaymentPage TForm1::PaymentPage() const {
  return TPaymentPage{ToUtf16(PayName->text()),      ToUtf16(PayIBAN->text()),
                      ToUtf16(PayBIC->text()),       ToUtf16(RecordAmount(PayAmount->text())),
                      ToUtf16(PayReference->text()), ToUtf16(PayRemittance->text()),
                      ToUtf16(PayPurpose->text()),   ToUtf16(PayInfo->text())};
}

void TForm1::SetPaymentPage(const TPaymentPage& Page) {
  PayName->setText(ToQString(Page.Name));
  PayIBAN->setText(ToQString(Page.IBAN));
  PayBIC->setText(ToQString(Page.BIC));
  PayAmount->setText(ToQString(Page.Amount));
  PayReference->setText(ToQString(Page.Reference));
  PayRemittance->setText(ToQString(Page.Remittance));
  PayPurpose->setText(ToQString(Page.Purpose));
  PayInfo->setText(ToQString(Page.Info));
}

TMeCardPage TForm1::MeCardPage() const {
  TParsedPayload Parsed;
  const std::span<const TFieldInfo> Fields = KindInfo(TKind::MeCard).Fields;
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    const auto* Memo = qobject_cast<const QPlainTextEdit*>(MeCardEdits[I]);
    const QString Text =
        Memo ? MemoLines(Memo) : static_cast<const QLineEdit*>(MeCardEdits[I])->text();
    Fields[I].Set(Parsed, ToUtf16(Text));
  }
  return Parsed.MeCard;
}

void TForm1::SetMeCardPage(const TMeCardPage& Page) {
  TParsedPayload Parsed;
  Parsed.MeCard = Page;
  const std::span<const TFieldInfo> Fields = KindInfo(TKind::MeCard).Fields;
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    const QString Text = ToQString(Fields[I].Get(Parsed));
    if (auto* Memo = qobject_cast<QPlainTextEdit*>(MeCardEdits[I]))
      SetMemoLines(Memo, Text);
    else
      static_cast<QLineEdit*>(MeCardEdits[I])->setText(Text);
  }
}

TParsedPayload TForm1::PageFields() const {
  const TKind Kind = CurrentKind();
  TParsedPayload Page;
  Page.Kind = Kind;
  switch (Kind) {
  case TKind::Text:
    Page.Text = ToUtf16(TextPageText());
    break;
  case TKind::Url:
    Page.Text = ToUtf16(EditURL->text());
    break;
  case TKind::Email:
    Page.EMail = EMailPage();
    break;
  case TKind::VCard:
    DoVCard->trigger();
    Page.VCard = VCardPage();
    break;
  case TKind::MeCard:
    Page.MeCard = MeCardPage();
    break;
  case TKind::Wifi:
    Page.Wifi = WifiPage();
    break;
  case TKind::Phone:
    Page.Phone = PhonePage();
    break;
  case TKind::Sms:
    Page.Sms = SmsPage();
    break;
  case TKind::Geo:
    Page.Geo = GeoPage();
    break;
  case TKind::Event:
    Page.Event = EventPage();
    break;
  case TKind::Pay:
    Page.Payment = PaymentPage();
    break;
  }
  return Page;
}

bool TForm1::PageEmpty(const TParsedPayload& Fields) const {
  TParsedPayload Untouched;
  Untouched.Kind = Fields.Kind;
  for (const TFieldInfo& Field : KindInfo(Fields.Kind).Fields) {
    const std::u16string Value = Field.Get(Fields);
    if (!ToQString(Value).trimmed().isEmpty() && Value != Field.Get(Untouched)) return false;
  }
  return true;
}

QString TForm1::SpokenRecord(const TParsedPayload& Fields) const {
  const QLocale Words = Language();
  QStringList Parts;
  for (const TFieldInfo& Field : KindInfo(Fields.Kind).Fields) {
    if (Field.Type != TFieldType::Line) continue; // a switch or a memo says too little or much
    const QString Value = ToQString(Field.Get(Fields)).simplified();
    if (Value.isEmpty()) continue;
    // A date or a time as typed (2026-12-24T18:00, 2026-12-24) is said in words.
    const QDateTime Time = QDateTime::fromString(
        QString(Value).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    const QDate Day = QDate::fromString(Value, Qt::ISODate);
    if (Time.isValid() && Value.size() > 10)
      Parts << Words.toString(Time, tr("d MMMM yyyy HH:mm", "a date and time said in words"));
    else if (Day.isValid())
      Parts << Words.toString(Day, tr("d MMMM yyyy", "a date said in words"));
    else
      Parts << Value;
  }
  QString Caption = Translated(KindCaption(Fields.Kind));
  // "event" begins the sentence as "Event"; "vCard" stays as it is written.
  if (Caption.size() > 1 && !Caption[1].isUpper()) Caption[0] = Caption[0].toUpper();
  return QStringLiteral("%1: %2").arg(Caption, Parts.join(QStringLiteral(", ")));
}

TRecord TForm1::KindRecord(const TParsedPayload& Fields) const {
  return KindInfo(Fields.Kind).Write(Fields);
}

// ---------------------------------------------------------------------------------------------
// Pages by kind

QLocale TForm1::Language() {
  //: The language of this translation as a BCP 47 tag (de, fr-CH): the numbers of the notes and
  //: the amounts typed on the Payment page follow it.
  return QLocale(tr("en", "language tag"));
}

QWidget* TForm1::PageOfKind(TKind Kind) const {
  switch (Kind) {
  case TKind::Text:
    return Tab1;
  case TKind::Url:
    return Tab2;
  case TKind::Email:
    return TabSheet1;
  case TKind::VCard:
  case TKind::MeCard:
    return TabSheet2;
  case TKind::Wifi:
    return TabSheet3;
  case TKind::Phone:
    return TabPhone;
  case TKind::Sms:
    return TabSms;
  case TKind::Geo:
    return TabPlace;
  case TKind::Event:
    return TabEvent;
  case TKind::Pay:
    return TabPayment;
  }
  return Tab1;
}

TKind TForm1::CurrentKind() const {
  const QWidget* Page = PageControl1->currentWidget();
  if (Page == TabSheet2) return static_cast<TKind>(ContactFormat->currentData().toInt());
  for (const TKindInfo& Info : Kinds())
    if (PageOfKind(Info.Kind) == Page) return Info.Kind;
  return TKind::Text;
}

void TForm1::ShowKind(TKind Kind) {
  const int Format = ContactFormat->findData(static_cast<int>(Kind));
  if (Format >= 0) ContactFormat->setCurrentIndex(Format);
  ShowContactFields();
  PageControl1->setCurrentWidget(PageOfKind(Kind));
  PageControl1Change(); // also when the page stays and its kind changes
}

// ---------------------------------------------------------------------------------------------
// The event's calendar file

void TForm1::SaveEventBtnClick() {
  const auto Path = AskSaveName(tr("Calendar (*.ics)"), kCalendarExtension);
  if (!Path) return;
  const TSaveResult Result = SaveEventFile(*Path, EventPage());
  if (!Result.Ok) return FHooks.ErrorBox(Translated(Result.Error));
}

void TForm1::LoadEventBtnClick() {
  const auto Path = AskOpenName(tr("Calendar (*.ics)"));
  if (!Path) return;
  const TLoadResult<TEventRead> Result = LoadEventFile(*Path);
  if (!Result.Ok()) return FHooks.ErrorBox(Translated(Result.Error));
  SetEventPage(Result.Data->Page);
  CreateCodeBtnClick();
}

// ---------------------------------------------------------------------------------------------
// A kind's lowest level

int TForm1::ChosenLevel() const {
  // The level a page raised is the page's; the user's is the one before, unless the user changed
  // it since.
  const int Shown = ErrorCorrection->currentIndex();
  return FLevelBeforePayment >= 0 && Shown == FLevelRaisedTo ? FLevelBeforePayment : Shown;
}

void TForm1::PageControl1Change() {
  auto* Levels = qobject_cast<QStandardItemModel*>(ErrorCorrection->model());
  const int Lowest = KindInfo(CurrentKind()).LowestLevel;
  for (int Level = 0; Levels && Level < Levels->rowCount(); ++Level)
    if (QStandardItem* Item = Levels->item(Level)) Item->setEnabled(Level >= Lowest);
  if (ErrorCorrection->currentIndex() < Lowest) {
    if (FLevelBeforePayment < 0) FLevelBeforePayment = ErrorCorrection->currentIndex();
    ErrorCorrection->setCurrentIndex(Lowest);
    FLevelRaisedTo = Lowest;
  } else if (Lowest == 0 && FLevelBeforePayment >= 0) {
    // The level the user had, unless it was changed on the page that raised it.
    if (ErrorCorrection->currentIndex() == FLevelRaisedTo)
      ErrorCorrection->setCurrentIndex(FLevelBeforePayment);
    FLevelBeforePayment = -1;
    FLevelRaisedTo = -1;
  }
}

void TForm1::ShowContactFields() {
  const bool MeCard = ContactFormat->currentData().toInt() == static_cast<int>(TKind::MeCard);
  VCardBox->setVisible(!MeCard);
  MeCardBox->setVisible(MeCard);
  // A .vcf file holds a vCard: its Load and Save stand with the vCard's fields.
  LoadVcard3Btn->setVisible(!MeCard);
  SaveVCard3Btn->setVisible(!MeCard);
}

void TForm1::ContactFormatChange() {
  ShowContactFields();
  PageControl1Change();
  CreateCodeBtnClick();
}
