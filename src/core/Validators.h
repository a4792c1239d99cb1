#pragma once

#include "core/Money.h"
#include "core/Reading.h"
#include "core/TextIds.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The field checks and key rules of the working windows, as plain logic; the
// windows bind them to their boxes (core/ui/InputFilters.h).
namespace lumiro::validators {

// The digits boxes take: 0 to 9 of ASCII, never another script's digits
// ("５" is no 5).
inline bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// DataInvalida: true when the text is not a date typed as dd-mm-yyyy: length
// other than 10, day outside 1..31, month outside 1..12, year before 1900, or
// a day its month does not have (29 February only in leap years of the
// Gregorian calendar: 1900 and 2100 are not). Characters 3 and 6 may be
// anything; each part is read as a number from its leading digits.
bool dataInvalida(const QString& text);
// DataVazia: true for the empty date mask "__-__-____" (blanks around ignored).
bool dataVazia(const QString& text);
// A date box is read by dates::readBox (core/Dates.h).
// NumeroValido: true when every character is a digit or "," with at most one
// ","; the empty text is valid; "-" and "." make it invalid.
bool numeroValido(const QString& text);
// An amount box without a mask (land-tax value, balances, quotas, capitals,
// per-mille keys, the fixed penalty): what its text may hold. The key rule
// stops typing at maxLength and refuses a digit beyond the decimals;
// wholeDigits keeps every value far below what Money holds, so that sums and
// products of typed amounts stay inside it. A box holds no more decimals
// than its kind stores, so what is stored is what the box shows.
struct AmountBox {
    int maxLength = 13;          // characters typed at most
    int wholeDigits = 10;        // digits before the comma, leading zeros not counted
    int decimals = 2;            // digits after the comma at most
    bool minusAllowed = false;   // a "-" as the first character
    bool pointIsComma = false;   // a "." reads as the decimal comma
    std::optional<Money> below = std::nullopt; // values must be below this (per-mille: 1000)
    int refusal = txt::ValorInvalido; // the box's message
};

// The one reading of an amount box, for its check and for the save: the
// trimmed text is ASCII digits with at most one decimal comma (a "." only
// where the box reads it as the comma, never next to a comma) and a leading
// minus where allowed, read exactly. An empty box reads 0. Anything else, a
// whole part longer than the box's, more decimals than it holds or a value
// not below its limit, is refused with the box's message: "12.345,67",
// "1,234567" and "1,2,3" never become another number.
Reading<Money> readAmount(const QString& boxText, const AmountBox& box);
// The box as the user leaves it: a text that reads is kept trimmed, with "."
// as "," where the box reads it so, and an empty box becomes "0" when
// `emptyAsZero`; a refused text is emptied. Returns the refusal, 0 when read.
int leaveAmount(QString& text, const AmountBox& box, bool emptyAsZero = true);

// AlinhaDireita: the trimmed text with blanks on the left up to `width`.
QString alinhaDireita(const QString& text, int width);
// DiasMes / UltimoDiaMes
int diasMes(const QDate& d);
QDate ultimoDiaMes(const QDate& d);

// AcertaTextoCombo: the index of the first item equal to `text` (blanks
// around and letter case ignored), or -1; only for a non-blank text.
int acertaTextoCombo(const QStringList& items, const QString& text);

// What a key typed into a box becomes.
struct KeyOutcome {
    enum Action {
        Keep,      // the key goes in as typed
        Replace,   // `replacement` goes in instead
        Drop,      // nothing goes in
        NextField, // the key is dropped and the focus moves on, as with Tab
        Refuse,    // dropped, and the user is told (text 10373 "Carácter inválido")
    };
    Action action = Keep;
    QChar replacement;
    bool operator==(const KeyOutcome&) const = default;
};

// FiltraTeclaValor, for amount boxes: digits stay; Enter moves on; "," and "."
// become "," while the text holds no "," yet and are dropped otherwise; "-"
// stays only when allowed and the box is blank; every other key is dropped.
// With a maxLength, a key that would make the text longer is dropped
// (`selected` characters are replaced by the key). Enter is "\r"; keys that
// type nothing (arrows, Home, End, Backspace) never reach the filter.
KeyOutcome filtraTeclaValor(const QString& currentText, QChar key, bool minusAllowed, int maxLength = 0,
                            int selected = 0);
// Where a key goes in a box: the caret, and the characters a selection
// holds from `selectionStart` (the key replaces them).
struct Caret {
    int position = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};
// The key rule of a box read as `box`: the rule above with the box's minus
// and length, and a key that would leave more decimals than the box holds
// (a digit after them, a comma typed before too many digits) is refused.
KeyOutcome filtraTeclaValor(const QString& currentText, QChar key, const AmountBox& box, const Caret& caret);
// FiltraTeclaTexto, for name and free-text boxes: Enter moves on unless kept;
// an apostrophe becomes the acute accent "´" (it would otherwise break texts
// built for other programs); every other key passes.
KeyOutcome filtraTeclaTexto(QChar key, bool keepEnter);
// Codes (condominium, fraction) hold no apostrophe, minus or blank.
inline const QString kRefusedInCodes = QStringLiteral("'- ");
KeyOutcome filtraTeclaCodigo(QChar key, const QString& refused = kRefusedInCodes);

} // namespace lumiro::validators
