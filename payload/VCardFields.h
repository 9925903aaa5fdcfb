// The VCard page's 22 fields in one table, in the order of the tab key (down the left column,
// then down the right one): each field's option and column name in marbeck-cli, its caption on
// the page (translated by the window, the help line of marbeck-cli) and the member of the page
// record it fills. The kind table (payload/Kind.h) takes its vCard fields from here; the window
// lays its grid out from the table's order, so a field is named once.
#pragma once

#include "payload/Payload.h"

#include <array>
#include <string>
#include <string_view>

struct TVCardField {
  std::string_view Option; // marbeck-cli's option (without "--") and batch column
  const char* Caption;     // the label on the page, ASCII: QT_TRANSLATE_NOOP("Messages", ...)
  std::u16string TVCardPage::*Member;
};

inline constexpr std::array<TVCardField, 22> kVCardFields{{
    {"contact-name", QT_TRANSLATE_NOOP("Messages", "Contact Name"), &TVCardPage::ContactName},
    {"first-name", QT_TRANSLATE_NOOP("Messages", "First Name"), &TVCardPage::FirstName},
    {"last-name", QT_TRANSLATE_NOOP("Messages", "Last Name"), &TVCardPage::LastName},
    {"middle-name", QT_TRANSLATE_NOOP("Messages", "Middle Name"), &TVCardPage::MiddleName},
    {"phone-home", QT_TRANSLATE_NOOP("Messages", "Phone home"), &TVCardPage::PhonePrivate},
    {"cell-phone-private", QT_TRANSLATE_NOOP("Messages", "Cell Phone private"),
     &TVCardPage::PhoneCellPrivate},
    {"email-private", QT_TRANSLATE_NOOP("Messages", "eMail private"), &TVCardPage::EmailPrivate},
    {"website-private", QT_TRANSLATE_NOOP("Messages", "Website private"),
     &TVCardPage::WebsitePrivate},
    {"street-home", QT_TRANSLATE_NOOP("Messages", "Street home"), &TVCardPage::StreetHome},
    {"city-home", QT_TRANSLATE_NOOP("Messages", "City home"), &TVCardPage::CityHome},
    {"zip-code-home", QT_TRANSLATE_NOOP("Messages", "ZIP Code home"), &TVCardPage::ZIPCodeHome},
    {"birthday", QT_TRANSLATE_NOOP("Messages", "Birthday [yyyy.mm.dd]"), &TVCardPage::Birthday},
    {"company", QT_TRANSLATE_NOOP("Messages", "Company"), &TVCardPage::Company},
    {"department", QT_TRANSLATE_NOOP("Messages", "Department"), &TVCardPage::Department},
    {"job-title", QT_TRANSLATE_NOOP("Messages", "Job Title"), &TVCardPage::JobTitle},
    {"phone-work", QT_TRANSLATE_NOOP("Messages", "Phone Work"), &TVCardPage::PhoneWork},
    {"cell-phone-work", QT_TRANSLATE_NOOP("Messages", "Cell Phone work"),
     &TVCardPage::CellPhoneWork},
    {"email-work", QT_TRANSLATE_NOOP("Messages", "eMail work"), &TVCardPage::EmailWork},
    {"website-work", QT_TRANSLATE_NOOP("Messages", "Website work"), &TVCardPage::WebsiteWork},
    {"street-work", QT_TRANSLATE_NOOP("Messages", "Street work"), &TVCardPage::Streetwork},
    {"city-work", QT_TRANSLATE_NOOP("Messages", "City work"), &TVCardPage::CityWork},
    {"zip-code-work", QT_TRANSLATE_NOOP("Messages", "ZIP Code work"), &TVCardPage::ZIPCodeWork},
}};
