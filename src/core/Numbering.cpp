#include "Numbering.h"

#include "core/HeldRows.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDateTime>

#include <limits>
#include <stdexcept>

namespace lumiro {

namespace {

// How the log lines of each kind read, in TipoContador order.
struct LogNames {
    const char* maxLabel;       // IncrementaContador's "Max ..." line
    const char* setBackLabel;   // RepoeContador's "MAX ..." line
    const char* readBackColumn; // column of the read-back SELECT
    const char* setBackColumn;  // column written by RepoeContador
};
constexpr LogNames kLogNames[kTiposContador] = {
    {"Max Recibo: ", "MAX Recibo: ", "NRecibo", "NRecibo"},
    {"Max Aviso: ", "MAX aviso: ", "Naviso", "Naviso"},
    {"Max Credito: ", "MAX credito: ", "Ncredito", "Ncredito"},
    {"Max Despesa: ", "MAX despesa: ", "Ndespesa", "Ndespesa"},
    {"Max Receita: ", "MAX receita: ", "Nreceita", "Nreceita"},
};

// A counter kind with its log names.
struct Kind : CounterKind, LogNames {};

std::optional<Kind> kindOf(int tipo)
{
    const CounterKind* k = counterKind(tipo);
    if (!k)
        return std::nullopt;
    return Kind{*k, kLogNames[tipo]};
}

QString s(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// The counter of the kind, read with its row locked until the transaction
// ends; nullopt when the row is missing or the counter is Null.
std::optional<std::int64_t> readCounter(db::Database& db, const Kind& k, const QString& cod)
{
    const auto row = records::holdRow(db, records::HoldStep::Counters, QStringLiteral("TContador"),
                                      QStringLiteral("CodCondominio"), cod, s(k.counterColumn));
    if (!row || row->at(0).isNull())
        return std::nullopt;
    return row->at(0).toInt();
}

// The highest stored number of the kind; Null when there is no document.
db::Value highestStored(db::Database& db, const Kind& k, const QString& cod)
{
    const auto n = highestStoredNumber(db, k.tipo, cod);
    return n ? db::Value(*n) : db::Value();
}

// Thrown inside the procedures for a counter that cannot be read.
struct NoCounter {};

// The log lines of a counter procedure. The switch is read as the procedure
// starts: after a failed statement the server refuses reads until the
// transaction ends.
class CounterLog {
public:
    CounterLog(const WorkstationLog& log, bool on) : log_(log), on_(on) {}
    void operator()(const QString& text) const
    {
        if (on_)
            log_.append(text);
    }

private:
    const WorkstationLog& log_;
    bool on_;
};

// The statement that reads a counter back after an update, as the log
// shows it.
QString readBackStatement(const Kind& k)
{
    return QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio=?").arg(s(k.readBackColumn));
}

// Sets a counter with an UPDATE whose SET and WHERE are `set` and `where`
// (their values in `params`) and gives the value it now holds; nullopt when
// no row was changed. On the server the value comes back with the update
// itself; the embedded engine, whose version takes no RETURNING, reads it
// back under the write lock its transaction holds.
std::optional<std::int64_t> updateCounter(db::Database& db, const Kind& k, const QString& set, const QString& where,
                                          const db::Params& params, const QString& cod)
{
    const QString update = QStringLiteral("UPDATE TContador SET %1 = %2 WHERE %3").arg(s(k.counterColumn), set, where);
    if (db.backend() == db::Backend::Postgres) {
        const auto row = db.queryOne(update + QStringLiteral(" RETURNING ") + s(k.counterColumn), params);
        if (!row || row->at(0).isNull())
            return std::nullopt;
        return row->at(0).toInt();
    }
    if (db.exec(update, params) == 0)
        return std::nullopt;
    const db::Value v = db.scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = ?").arg(s(k.counterColumn)),
                                  {cod});
    return v.isNull() ? std::nullopt : std::optional(v.toInt());
}

// Called in the handler of a failed statement: the failure is logged and
// thrown on, so that the user learns what happened to the engine (a lock
// held elsewhere, a lost connection) rather than a numbering anomaly.
[[noreturn]] void failedCounter(const CounterLog& line, const db::DbError& e)
{
    line(e.engineMessage());
    line(QStringLiteral("Contador : -1"));
    throw;
}

} // namespace

const std::array<CounterKind, kTiposContador>& counterKinds()
{
    static const std::array<CounterKind, kTiposContador> kinds{{
        {ContadorRecibo, "NRecibo", "TRecibo", "NRecibo", ""},
        {ContadorAviso, "NAviso", "TAviso", "NAviso", ""},
        {ContadorCredito, "NCredito", "TCredito", "NCredito", ""},
        {ContadorDespesa, "NDespesa", "TDespesa", "NDespesa", " AND E = 0"},
        {ContadorReceita, "NReceita", "TDespesa", "NReceita", " AND E = 1"},
    }};
    return kinds;
}

const CounterKind* counterKind(int tipo)
{
    return tipo >= 0 && tipo < kTiposContador ? &counterKinds()[std::size_t(tipo)] : nullptr;
}

namespace {

// The query of a kind's highest stored number; binds the condominium.
QString highestQuery(const CounterKind& k)
{
    return QStringLiteral("SELECT MAX(%1) FROM %2 WHERE CodCondominio = ?%3").arg(s(k.numberColumn), s(k.table), s(k.filter));
}

} // namespace

std::optional<std::int64_t> highestStoredNumber(db::Database& db, TipoContador tipo, const QString& cod)
{
    const db::Value v = db.scalar(highestQuery(*counterKind(tipo)), {cod});
    return v.isNull() ? std::nullopt : std::optional(v.toInt());
}

bool Numbering::agrees(int tipo, const QString& cod, std::int64_t number)
{
    if (!counterKind(tipo))
        return false;
    // The writer's own update holds the row: neither can change between the
    // two reads of the one statement.
    const auto both = counterAndHighest(db_, TipoContador(tipo), cod);
    if (both && both->counter == number && (!both->highest || *both->highest == number))
        return true;
    // Read again lock first, then the documents, as verificaContador reads
    // them: a caller that did not hold the row may have waited for it.
    return verificaContador(tipo, cod) == number;
}

std::optional<CounterReading> counterAndHighest(db::Database& db, TipoContador tipo, const QString& cod)
{
    const CounterKind& k = *counterKind(tipo);
    const auto row = db.queryOne(QStringLiteral("SELECT %1, (%2) FROM TContador WHERE CodCondominio = ?")
                                     .arg(s(k.counterColumn), highestQuery(k)),
                                 {cod, cod});
    if (!row)
        return std::nullopt;
    CounterReading r;
    if (!row->at(0).isNull())
        r.counter = row->at(0).toInt();
    if (!row->at(1).isNull())
        r.highest = row->at(1).toInt();
    return r;
}

bool Numbering::temContador(const QString& codCondominio)
{
    return db_.queryOne(QStringLiteral("SELECT CodCondominio FROM TContador WHERE CodCondominio = ?"), {codCondominio})
        .has_value();
}

bool Numbering::logOn() const
{
    return bannerLogOn_ ? *bannerLogOn_ : log_.isOn();
}

Numbering::Taken Numbering::take(int tipo, const QString& cod, int count)
{
    const Kind k = *kindOf(tipo);
    Taken t;
    // The update comes first: it waits for a writer holding the row and then
    // locks it, and the highest stored number is read after it in a
    // statement of its own, so that it sees that writer's documents. A
    // counter that is Null, or too high to take the numbers, is not changed.
    const std::optional<std::int64_t> raised =
        updateCounter(db_, k, QStringLiteral("%1 + ?").arg(s(k.counterColumn)),
                      QStringLiteral("CodCondominio = ? AND %1 <= ?").arg(s(k.counterColumn)),
                      {count, cod, std::numeric_limits<int>::max() - count}, cod);
    if (!raised) {
        t.outcome = temContador(cod) ? Taken::Outcome::NoCounter : Taken::Outcome::NoRow;
        return t;
    }
    t.counter = *raised - count;
    t.highest = highestStored(db_, k, cod);
    if (!t.highest.isNull() && t.highest.toInt() != t.counter) {
        // Refused: the counter is put back as it was.
        db_.exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = ?").arg(s(k.counterColumn)),
                 {t.counter, cod});
        t.outcome = Taken::Outcome::Refused;
        return t;
    }
    t.outcome = Taken::Outcome::Issued;
    t.last = *raised;
    return t;
}

void Numbering::logTaken(int tipo, const QString& cod, const Taken& t, bool on) const
{
    const CounterLog line(log_, on);
    if (t.outcome == Taken::Outcome::NoRow || t.outcome == Taken::Outcome::NoCounter) {
        line(QStringLiteral("Contador : -1"));
        return;
    }
    const Kind k = *kindOf(tipo);
    line(QStringLiteral("Contador: %1").arg(t.counter));
    line(s(k.maxLabel) + (t.highest.isNull() ? QStringLiteral("Vazio") : QString::number(t.highest.toInt())));
    if (t.outcome == Taken::Outcome::Issued) {
        line(WorkstationLog::renderStatement(
            QStringLiteral("UPDATE TContador SET %1=? WHERE CodCondominio =?").arg(s(k.counterColumn)), {t.last, cod}));
        // The revenue counter's procedure answers without reading it back.
        if (tipo != ContadorReceita)
            line(WorkstationLog::renderStatement(readBackStatement(k), {cod}));
    }
    line(QStringLiteral("Contador Actualizado: %1").arg(t.outcome == Taken::Outcome::Issued ? t.last : -1));
}

void Numbering::logFailure(const QString& failure, bool on) const
{
    const CounterLog line(log_, on);
    line(failure);
    line(QStringLiteral("Contador : -1"));
}

int Numbering::incrementaContador(int tipo, const QString& cod, int count)
{
    // The switch is read as the procedure starts: after a failed statement
    // the server refuses reads until the transaction ends.
    const bool on = logOn();
    const CounterLog line(log_, on);
    if (!kindOf(tipo) || count < 1) {
        line(QStringLiteral("Contador Actualizado: -1"));
        return -1;
    }
    try {
        const Taken t = take(tipo, cod, count);
        logTaken(tipo, cod, t, on);
        return t.outcome == Taken::Outcome::Issued ? int(t.last) : -1;
    } catch (const db::DbError& e) {
        failedCounter(line, e);
    }
}

int Numbering::verificaContador(int tipo, const QString& cod)
{
    const auto k = kindOf(tipo);
    if (!k)
        return -1;
    const auto counter = readCounter(db_, *k, cod);
    if (!counter)
        return -1;
    const db::Value highest = highestStored(db_, *k, cod);
    if (!highest.isNull() && highest.toInt() != *counter)
        return -1;
    return int(*counter);
}

int Numbering::repoeContador(int tipo, const QString& cod, int nDoc)
{
    const CounterLog line(log_, logOn());
    const auto k = kindOf(tipo);
    if (!k) {
        line(QStringLiteral("Contador Actualizado: -1"));
        return -1;
    }
    try {
        const db::Value below = db_.scalar(QStringLiteral("SELECT MAX(%1) AS numdoc FROM %2 WHERE %1 < ? AND CodCondominio = ?%3")
                                               .arg(s(k->numberColumn), s(k->table), s(k->filter)),
                                           {nDoc, cod});
        const std::int64_t value = below.isNull() ? 0 : below.toInt();
        line(s(k->setBackLabel) + QString::number(value));
        const std::optional<std::int64_t> stored =
            updateCounter(db_, *k, QStringLiteral("?"), QStringLiteral("CodCondominio = ?"), {value, cod}, cod);
        line(WorkstationLog::renderStatement(
            QStringLiteral("UPDATE TContador SET %1= ? WHERE CodCondominio=?").arg(s(k->setBackColumn)), {value, cod}));
        line(WorkstationLog::renderStatement(readBackStatement(*k), {cod}));
        const int result = stored ? int(*stored) : -1;
        line(QStringLiteral("Contador Actualizado: %1").arg(result));
        return result;
    } catch (const db::DbError& e) {
        failedCounter(line, e);
    }
}

void Numbering::acertaContadorAvisos(const QString& cod)
{
    db::Transaction tx(db_);
    if (records::holdCounters(db_, cod))
        db_.exec(QStringLiteral("UPDATE TContador SET NAviso = ? WHERE CodCondominio = ?"),
                 {highestStoredNumber(db_, ContadorAviso, cod).value_or(0), cod});
    tx.commit();
}

void Numbering::acertaContador(int tipo, const QString& cod)
{
    const auto k = kindOf(tipo);
    if (!k)
        return;
    db::Transaction tx(db_);
    if (records::holdCounters(db_, cod))
        log_.executaSQL(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = ?").arg(s(k->counterColumn)),
                        {highestStoredNumber(db_, k->tipo, cod).value_or(0), cod});
    tx.commit();
}

DocumentNumbering::DocumentNumbering(db::Database& db, const WorkstationLog& log, QString userCode)
    : db_(db), log_(log), numbering_(db, log), userCode_(std::move(userCode))
{
}

void DocumentNumbering::banner(const QString& operation, const QString& cod, bool full, bool condominiumLine)
{
    banner(operation, cod, full, condominiumLine, log_.isOn());
}

void DocumentNumbering::banner(const QString& operation, const QString& cod, bool full, bool condominiumLine, bool on)
{
    // The switch read as the banner opens serves every line until it closes:
    // one read of the settings row per operation, not one per line.
    bannerOpen_ = true;
    bannerLogOn_ = on;
    numbering_.bannerLogOn_ = on;
    line(WorkstationLog::asterisks());
    line(operation);
    if (!full)
        return;
    line(QStringLiteral("Data: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
    line(QStringLiteral("Utilizador: ") + userCode_);
    if (condominiumLine)
        line(QStringLiteral("Condominio: ") + cod);
}

void DocumentNumbering::line(const QString& text) const
{
    if (bannerLogOn_)
        log_.append(text);
}

void DocumentNumbering::runBanner(const QString& operation)
{
    banner(operation, QString(), true, false);
}

void DocumentNumbering::closeBanner(const QString& description)
{
    if (!bannerOpen_)
        return;
    bannerOpen_ = false;
    numbering_.bannerLogOn_.reset();
    // The switch as it was at the banner: after a failure the server refuses
    // to read it until the transaction ends.
    if (!bannerLogOn_)
        return;
    if (!description.isEmpty()) {
        log_.append(QStringLiteral("Entrou em errorHandler"));
        log_.append(description);
    }
    log_.append(WorkstationLog::asterisks());
    log_.append(QString());
}

void DocumentNumbering::closeBanner(const std::exception& failure)
{
    if (bannerOpen_)
        closeBanner(pendingError(failure).description);
}

void DocumentNumbering::refuse()
{
    closeBanner();
    throw NumberingError(texto(txt::ForamDetectadasAnomaliasNosRegistosDa));
}

int DocumentNumbering::take(int tipo, const QString& cod, int count, bool zeroWithoutRow, const QString* operation,
                            bool fullBanner)
{
    if (!db_.inTransaction())
        throw std::logic_error("document numbers are issued inside the writer's transaction");
    // Read before the first statement: after a failed one the server refuses
    // reads until the transaction ends.
    const bool on = bannerOpen_ ? bannerLogOn_ : log_.isOn();
    const auto opening = [&] {
        if (operation)
            banner(*operation, cod, fullBanner, true, on);
    };
    if (!counterKind(tipo) || count < 1) {
        opening();
        if (on)
            log_.append(QStringLiteral("Contador Actualizado: -1"));
        refuse();
    }
    Numbering::Taken t;
    try {
        t = numbering_.take(tipo, cod, count);
    } catch (const db::DbError& e) {
        opening();
        numbering_.logFailure(e.engineMessage(), on);
        throw;
    }
    // Without the condominium's counter row: no banner, and 0 for the check
    // after the write to refuse.
    if (t.outcome == Numbering::Taken::Outcome::NoRow && zeroWithoutRow)
        return 0;
    opening();
    numbering_.logTaken(tipo, cod, t, on);
    if (t.outcome != Numbering::Taken::Outcome::Issued)
        refuse();
    return int(t.last);
}

int DocumentNumbering::issue(int tipo, const QString& cod, const QString& operation, bool fullBanner)
{
    return take(tipo, cod, 1, true, &operation, fullBanner);
}

int DocumentNumbering::next(int tipo, const QString& cod)
{
    return take(tipo, cod, 1, true, nullptr, false);
}

int DocumentNumbering::nextBlock(int tipo, const QString& cod, int count)
{
    // A missing counter row reads as no counter: refused like a mismatch.
    return take(tipo, cod, count, false, nullptr, false) - count + 1;
}

void DocumentNumbering::confirm(int tipo, const QString& cod, int number)
{
    if (number <= 0 || !numbering_.agrees(tipo, cod, number))
        refuse();
}

void DocumentNumbering::deletionBanner(const QString& operation, const QString& cod, int nDoc, const QString& codDoc)
{
    banner(operation, cod, true);
    line(QStringLiteral("NDoc a eliminar: %1").arg(nDoc));
    line(QStringLiteral("CodDoc a eliminar: ") + codDoc);
}

std::optional<int> DocumentNumbering::setBack(int tipo, const QString& cod, int nDoc)
{
    if (!db_.inTransaction())
        throw std::logic_error("a counter is set back inside the deletion's transaction");
    const auto k = kindOf(tipo);
    if (!k)
        return std::nullopt;
    const auto counter = readCounter(db_, *k, cod);
    if (!counter || *counter != nDoc)
        return std::nullopt;
    const int value = numbering_.repoeContador(tipo, cod, nDoc);
    if (value == -1)
        refuse();
    return value;
}

bool DocumentNumbering::checkAfterDeletion(int tipo, const QString& cod, const std::optional<int>& setBackValue)
{
    if (!setBackValue)
        return true;
    return numbering_.agrees(tipo, cod, *setBackValue);
}

} // namespace lumiro
