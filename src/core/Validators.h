#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

// The field checks and key rules of the working windows, as plain logic; the
// windows bind them to their boxes (core/ui/InputFilters.h).
namespace lumiro::validators {

// DataInvalida: true when the text is not a date typed as dd-mm-yyyy: length
// other than 10, day outside 1..31, month outside 1..12, year before 1900, or
// a day its month does not have (29 February only in leap years of the
// Gregorian calendar: 1900 and 2100 are not). Characters 3 and 6 may be
// anything; each part is read as a number from its leading digits.
bool dataInvalida(const QString& text);
// DataVazia: true for the empty date mask "__-__-____" (blanks around ignored).
bool dataVazia(const QString& text);
// A date box is refused when it holds anything but blanks or the empty mask
// and that is not a date (dataInvalida).
bool filledDateInvalid(const QString& boxText);
// NumeroValido: true when every character is a digit or "," with at most one
// ","; the empty text is valid; "-" and "." make it invalid.
bool numeroValido(const QString& text);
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
// Enter is "\r"; keys that type nothing (arrows, Home, End, Backspace) never
// reach the filter.
KeyOutcome filtraTeclaValor(const QString& currentText, QChar key, bool minusAllowed);
// FiltraTeclaTexto, for name and free-text boxes: Enter moves on unless kept;
// an apostrophe becomes the acute accent "´" (it would otherwise break texts
// built for other programs); every other key passes.
KeyOutcome filtraTeclaTexto(QChar key, bool keepEnter);
// Codes (condominium, fraction) hold no apostrophe, minus or blank.
inline const QString kRefusedInCodes = QStringLiteral("'- ");
KeyOutcome filtraTeclaCodigo(QChar key, const QString& refused = kRefusedInCodes);

} // namespace lumiro::validators
