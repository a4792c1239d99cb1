#include "Numbering.h"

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
    const auto row = db.queryOne(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = ?").arg(s(k.counterColumn))
                                     + db.dialect().forUpdate(),
                                 {cod});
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
    explicit CounterLog(const WorkstationLog& log) : log_(log), on_(log.isOn()) {}
    void operator()(const QString& text) const
    {
        if (on_)
            log_.append(text);
    }

private:
    const WorkstationLog& log_;
    bool on_;
};

// The counter as stored after an update, its statement logged; -1 when the
// row is missing or the counter is Null.
int readCounterBack(db::Database& db, const Kind& k, const QString& cod, const CounterLog& line)
{
    const QString readBack = QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio=?").arg(s(k.readBackColumn));
    line(WorkstationLog::renderStatement(readBack, {cod}));
    const auto row = db.queryOne(readBack, {cod});
    return row && !row->at(0).isNull() ? int(row->at(0).toInt()) : -1;
}

// Called in the handler of a failed statement: the failure is logged and
// thrown on, so that the user learns what happened to the engine (a lock
// held elsewhere, a lost connection) rather than a numbering anomaly.
[[noreturn]] void failedCounter(const CounterLog& line)
{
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

std::optional<std::int64_t> highestStoredNumber(db::Database& db, TipoContador tipo, const QString& cod)
{
    const CounterKind& k = *counterKind(tipo);
    const db::Value v = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE CodCondominio = ?%3")
                                      .arg(s(k.numberColumn), s(k.table), s(k.filter)),
                                  {cod});
    return v.isNull() ? std::nullopt : std::optional(v.toInt());
}

bool Numbering::temContador(const QString& codCondominio)
{
    return db_.queryOne(QStringLiteral("SELECT CodCondominio FROM TContador WHERE CodCondominio = ?"), {codCondominio})
        .has_value();
}

int Numbering::incrementaContador(int tipo, const QString& cod, int count)
{
    const CounterLog line(log_);
    const auto k = kindOf(tipo);
    if (!k || count < 1) {
        line(QStringLiteral("Contador Actualizado: -1"));
        return -1;
    }
    try {
        const auto counter = readCounter(db_, *k, cod);
        if (!counter || *counter > std::numeric_limits<int>::max() - count)
            throw NoCounter{};
        const std::int64_t n = *counter;
        line(QStringLiteral("Contador: %1").arg(n));

        const db::Value highest = highestStored(db_, *k, cod);
        bool issue = true;
        if (highest.isNull()) {
            line(s(k->maxLabel) + QStringLiteral("Vazio"));
        } else {
            line(s(k->maxLabel) + QString::number(highest.toInt()));
            issue = highest.toInt() == n;
        }
        int result = -1;
        if (issue) {
            log_.executaSQL(QStringLiteral("UPDATE TContador SET %1=? WHERE CodCondominio =?").arg(s(k->counterColumn)),
                            {n + count, cod});
            result = tipo == ContadorReceita ? int(n + count) : readCounterBack(db_, *k, cod, line);
        }
        line(QStringLiteral("Contador Actualizado: %1").arg(result));
        return result;
    } catch (const NoCounter&) {
        line(QStringLiteral("Contador : -1"));
        return -1;
    } catch (const db::DbError&) {
        failedCounter(line);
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
    const CounterLog line(log_);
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
        log_.executaSQL(QStringLiteral("UPDATE TContador SET %1= ? WHERE CodCondominio=?").arg(s(k->setBackColumn)),
                        {value, cod});
        const int result = readCounterBack(db_, *k, cod, line);
        line(QStringLiteral("Contador Actualizado: %1").arg(result));
        return result;
    } catch (const db::DbError&) {
        failedCounter(line);
    }
}

void Numbering::acertaContadorAvisos(const QString& cod)
{
    db::Transaction tx(db_);
    const auto row = db_.queryOne(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = ?")
                                      + db_.dialect().forUpdate(),
                                  {cod});
    if (row)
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
    const auto row = db_.queryOne(QStringLiteral("SELECT CodCondominio FROM TContador WHERE CodCondominio = ?")
                                      + db_.dialect().forUpdate(),
                                  {cod});
    if (row)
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
    bannerOpen_ = true;
    bannerLogOn_ = log_.isOn();
    log_.escreveLog(WorkstationLog::asterisks());
    log_.escreveLog(operation);
    if (!full)
        return;
    log_.escreveLog(QStringLiteral("Data: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
    log_.escreveLog(QStringLiteral("Utilizador: ") + userCode_);
    if (condominiumLine)
        log_.escreveLog(QStringLiteral("Condominio: ") + cod);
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
    // After a failure the server may refuse to read the switch until the
    // transaction ends: the switch as it was at the banner stands in for it.
    if (!log_.switchState().value_or(bannerLogOn_))
        return;
    if (!description.isEmpty()) {
        log_.append(QStringLiteral("Entrou em errorHandler"));
        log_.append(description);
    }
    log_.append(WorkstationLog::asterisks());
    log_.append(QString());
}

void DocumentNumbering::refuse()
{
    closeBanner();
    throw NumberingError(texto(txt::ForamDetectadasAnomaliasNosRegistosDa));
}

int DocumentNumbering::issue(int tipo, const QString& cod, const QString& operation, bool fullBanner)
{
    if (!db_.inTransaction())
        throw std::logic_error("document numbers are issued inside the writer's transaction");
    if (!numbering_.temContador(cod))
        return 0;
    banner(operation, cod, fullBanner);
    const int number = numbering_.incrementaContador(tipo, cod);
    if (number == -1)
        refuse();
    return number;
}

int DocumentNumbering::next(int tipo, const QString& cod)
{
    if (!db_.inTransaction())
        throw std::logic_error("document numbers are issued inside the writer's transaction");
    if (!numbering_.temContador(cod))
        return 0;
    const int number = numbering_.incrementaContador(tipo, cod);
    if (number == -1)
        refuse();
    return number;
}

int DocumentNumbering::nextBlock(int tipo, const QString& cod, int count)
{
    if (!db_.inTransaction())
        throw std::logic_error("document numbers are issued inside the writer's transaction");
    // A missing counter row reads as no counter: refused like a mismatch.
    const int last = numbering_.incrementaContador(tipo, cod, count);
    if (last == -1)
        refuse();
    return last - count + 1;
}

void DocumentNumbering::confirm(int tipo, const QString& cod, int number)
{
    if (numbering_.verificaContador(tipo, cod) != number || number <= 0)
        refuse();
}

void DocumentNumbering::deletionBanner(const QString& operation, const QString& cod, int nDoc, const QString& codDoc)
{
    banner(operation, cod, true);
    log_.escreveLog(QStringLiteral("NDoc a eliminar: %1").arg(nDoc));
    log_.escreveLog(QStringLiteral("CodDoc a eliminar: ") + codDoc);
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
    return numbering_.verificaContador(tipo, cod) == *setBackValue;
}

} // namespace lumiro
