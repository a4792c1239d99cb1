#pragma once

#include "BatchInsert.h"
#include "LargeDatabase.h"
#include "Random.h"

#include "core/Money.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace lumiro::bench {

// The next free key of each auto-numbered table: the generator writes the
// keys itself, so that documents can name each other in one pass.
struct Keys {
    std::int64_t pagador = 0, fornecedor = 0, rubrica = 0, zona = 0, orcamento = 0, processamento = 0;
    std::int64_t aviso = 0, recibo = 0, credito = 0, despesa = 0, contaCondom = 0, conta = 0;
    std::int64_t movimento = 0, movDoc = 0;
};

// What every condominium of the firm shares.
struct SharedData {
    QStringList managers;                                      // user codes
    std::vector<std::int64_t> headingCodes;                    // by heading index
    std::vector<std::vector<std::int64_t>> suppliersByHeading; // by heading index; empty: none
    QHash<std::int64_t, QString> supplierName;
    // The cleaning company of every fourth condominium (the 4th, the 8th...),
    // in none of the others: a third party with documents across a quarter
    // of the firm (0: none).
    std::int64_t firmCleaner = 0;
};

struct History {
    QDate first;   // 1 January of the first year
    QDate last;    // 31 December of the last year
};

// Writes one condominium with its whole history, inside the caller's
// transaction.
class CondominiumWriter {
public:
    CondominiumWriter(db::Database& db, const SharedData& shared, Keys& keys, const History& history, Random& r,
                      GeneratedCounts& counts)
        : db_(db), shared_(shared), keys_(keys), history_(history), r_(r), counts_(counts) {}

    void write(int index);

private:
    struct Zone {
        std::int64_t code = 0;
        Money permilagem;
    };
    struct Fraction {
        QString code;          // right-justified in four characters
        int zone = 0;          // index into zones_
        std::int64_t owner = 0;
        QString ownerName;
        Money permilagem;
        int behaviour = 0;     // how its owner pays
        int stopsPaying = 0;   // month index from which a debtor pays no more
    };
    struct Notice {
        std::int64_t key;
        int fraction;
        int month;             // index from the first month of the history
        QDate due;
        Money valor;
        bool paid = false;
    };

    void writeStructure(int index);
    void writeBudgetsAndRuns();
    void writeReceipts();
    void writeNotices();
    void writeExpenses();
    void writeCounters();
    std::int64_t newPayer(QString* name);
    std::int64_t movement(const QDate& date, Money valor, const QString& text, std::int64_t document, const char* kind);
    std::vector<Money> splitOverZones(Money total) const;
    QDate monthStart(int month) const { return history_.first.addMonths(month); }
    int months() const;

    db::Database& db_;
    const SharedData& shared_;
    Keys& keys_;
    History history_;
    Random& r_;
    GeneratedCounts& counts_;

    QString code_;
    QString name_;
    std::int64_t account_ = 0;
    std::vector<Zone> zones_;
    std::vector<Fraction> fractions_;
    std::vector<Notice> notices_;
    std::vector<std::int64_t> processings_;   // by month index
    std::vector<std::int64_t> suppliers_;     // the condominium's supplier by heading index (0: none)
    bool hasLift_ = false;
    bool rentsAdvertising_ = false;
    std::int64_t nAviso_ = 0, nRecibo_ = 0, nCredito_ = 0, nDespesa_ = 0, nReceita_ = 0;
    std::vector<Money> bases_;                // usual monthly amount by heading index
    std::unique_ptr<BatchInsert> payers_;
    std::unique_ptr<BatchInsert> movimentos_;
    std::unique_ptr<BatchInsert> movDocs_;
};

} // namespace lumiro::bench
