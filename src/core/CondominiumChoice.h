#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

// The condominium a user names in a working window: typed as its bare code,
// or chosen from the list of active condominiums as "code - name". One rule
// reads it for every window and for every logic entry point that takes a
// condominium from the user, so a condominium that is not active is refused
// however it was named.
namespace lumiro {

struct CondominiumAcceptance {
    enum class Outcome {
        Blank,     // the box names nothing
        Accepted,  // an active condominium
        Unknown,   // no condominium has the code
        Inactive,  // the condominium exists and is not active (EstadoCondominio)
    };
    Outcome outcome = Outcome::Blank;
    QString codigo;      // Accepted: the stored code and name
    QString nome;
    int refusalText = 0; // Unknown or Inactive: the warning's text id

    bool accepted() const { return outcome == Outcome::Accepted; }
    bool refused() const { return outcome == Outcome::Unknown || outcome == Outcome::Inactive; }
    bool blank() const { return outcome == Outcome::Blank; }
    // "code - name", as the lists show an accepted condominium.
    QString item() const { return codigo + QStringLiteral(" - ") + nome; }
};

// The code a box's text names: the trimmed text before its first "-" (the
// whole trimmed text when it has none).
QString condominiumCode(const QString& boxText);

// Reads the text of a condominium box. A blank text names nothing. Otherwise
// the code it names must be a condominium's (else it is refused with
// `unknownText`, 11904 "Registo inexistente!" by default) and that
// condominium must be active (else 10906 "Este condomínio não está activo!"),
// whether the text is the bare code or the list's "code - name".
CondominiumAcceptance acceptCondominium(db::Database& db, const QString& boxText, int unknownText = 0);

// A row of a batch grid of condominiums: the condominium and its mark.
struct BatchCondominium {
    QString codigo;        // as shown
    QString nome;
    bool marcado = false;  // the mark column holds "X"
};
// The trimmed codes of the marked rows, in grid order.
QStringList markedCodes(const std::vector<BatchCondominium>& rows);

} // namespace lumiro
