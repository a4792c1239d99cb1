#pragma once

#include "core/MessageKind.h"
#include "core/Money.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// The reconciliation window ("frmConferir"): an account's movements not yet
// reconciled, and the value dates typed from a bank statement as a day of
// the statement's month.
namespace lumiro::banking {

// The listing's order, chosen by its bold heading.
enum class ReconciliationOrder { DataMov, Valor, Descricao };

struct OpenMovement {
    std::int64_t nid = 0;
    QDate dataMov;
    Money valor;            // in cents
    QString descricao;
};

// A listed movement with the day typed for it (blank: not on the statement).
struct ReconciliationEntry {
    OpenMovement movimento;
    QString dia;
};

struct ReconciliationResult {
    bool written = false;
    QString message;
    MessageKind kind = MessageKind::Information;
};

class Reconciliation {
public:
    static QString rightsKey() { return QStringLiteral("Conferir movimentos"); }

    // The account's movements without a value date, of either origin,
    // whatever their date.
    static std::vector<OpenMovement> abertos(db::Database& db, std::int64_t conta, ReconciliationOrder order);
    // The grid's row: code, movement date, day (empty), amount ("0,50"),
    // description.
    static QStringList gridRow(const OpenMovement& m);

    // A typed day: a number from 1 to 31.
    static bool diaValido(const QString& dia);
    // The year box: four digits.
    static bool anoValido(const QString& ano);
    // The statement proposed at opening: the month before today's, with its
    // year ("Dezembro" of the year before in January). Month 1..12.
    static std::pair<int, int> mesProposto(const QDate& today);

    // ConfereMovimentos: every typed day is checked as a date of the month
    // (1..12) and year first: the first that is none is named in a warning
    // and nothing is written. Then every movement with a day gets that value
    // date, all in one transaction; a movement deleted meanwhile is skipped.
    // Without any day: the warning "Por favor seleccione os movimentos a
    // conferir.". Reconciling needs the insert right on rightsKey(): refused
    // first, nothing written, otherwise.
    static ReconciliationResult confere(Session& session, const std::vector<ReconciliationEntry>& entries, int mes,
                                        const QString& ano);
};

} // namespace lumiro::banking
