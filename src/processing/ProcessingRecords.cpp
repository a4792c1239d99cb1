/*
 * Reads and writes the rows of charge processing: the kind letters, the stored form of a
 * description, the TProcessamento insert, the newest-notice date check and the notice writer.
 * NoticeWriter collects notices with add and writes them with write, which must run inside a
 * transaction the caller has opened. For each condominium, write reserves a block of numbers from
 * DocumentNumbering, inserts the rows, then confirms the counter with the last number used. The
 * queue is emptied at the start of write, so after a throw nothing stays queued.
 */
#include "ProcessingRecords.h"

#include "core/db/RowWrite.h"

#include <QDateTime>
#include <QStringList>

#include <stdexcept>

namespace lumiro::processing {

QString codigo(TipoProcessamento tipo)
{
    // The enum's underlying char is its letter, so the cast gives 'O' for Orcamento.
    return QString(QLatin1Char(static_cast<char>(tipo)));
}

std::optional<TipoProcessamento> tipoProcessamento(const QString& code)
{
    // Any text that is not exactly one character, such as an empty string or "OF", has no kind.
    if (code.size() != 1)
        return std::nullopt;
    switch (code.at(0).unicode()) {
    case 'O': return TipoProcessamento::Orcamento;
    case 'F': return TipoProcessamento::FundoReserva;
    case 'S': return TipoProcessamento::Seguro;
    case 'E': return TipoProcessamento::Extraordinario;
    case 'P': return TipoProcessamento::PenaPecuniaria;
    case 'J': return TipoProcessamento::JurosMora;
    case 'C': return TipoProcessamento::JurosCompensatorios;
    default: return std::nullopt;
    }
}

QString storedDescription(const QString& typed)
{
    QString text = typed.trimmed();
    // Each apostrophe becomes U+00B4, so "D'Ouro" is stored as "D´Ouro".
    text.replace(QLatin1Char('\''), QChar(0x00B4));
    return text;
}

std::int64_t insertProcessing(db::Database& db, const Processing& p)
{
    // An empty description or exercise goes in as NULL rather than as empty text; the generated
    // CodProcessamento is returned.
    return db.insert(QStringLiteral("INSERT INTO TProcessamento (CodCondominio, TipoProc, Descricao, Data, DataVenc, Mes, "
                                    "Ano, Exercicio, NProc, PluriAnual) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {p.codCondominio, codigo(p.tipo), p.descricao.isEmpty() ? db::Value() : db::Value(p.descricao),
                      p.data, p.dataVenc, p.mes, p.ano, p.exercicio.isEmpty() ? db::Value() : db::Value(p.exercicio),
                      p.nProc, p.pluriAnual},
                     QStringLiteral("CodProcessamento"));
}

QDate newestNoticeDate(db::Database& db, const QString& codCondominio)
{
    // Takes the date of the highest CodAviso, not the latest DtEmissao. No notices, or a NULL
    // date, gives an invalid QDate.
    const db::Value newest = db.scalar(QStringLiteral("SELECT DtEmissao FROM TAviso WHERE CodAviso = "
                                                      "(SELECT MAX(CodAviso) FROM TAviso WHERE CodCondominio = ?)"),
                                       {codCondominio});
    return newest.isNull() ? QDate() : newest.toDate();
}

bool newerNoticeThan(db::Database& db, const QString& codCondominio, const QDate& d)
{
    const QDate newest = newestNoticeDate(db, codCondominio);
    // An invalid newest date never counts as newer, so a condominium without notices always
    // passes.
    return newest.isValid() && newest > d;
}

NoticeWriter::NoticeWriter(db::Database& db, DocumentNumbering& numbering, QString userCode)
    : db_(db), numbering_(numbering), userCode_(std::move(userCode))
{
}

void NoticeWriter::add(Notice notice)
{
    pending_.push_back(std::move(notice));
}

std::optional<std::int64_t> fractionZone(db::Database& db, const QString& codCondominio, const QString& codFraccao)
{
    const auto row = db.queryOne(QStringLiteral("SELECT CodZona FROM TFraccao WHERE CodCondominio = ? AND CodFraccao = ?"),
                                 {codCondominio, codFraccao});
    if (!row || row->isNull(u"CodZona"))
        return std::nullopt;
    return row->integer(u"CodZona");
}

std::vector<Notice> NoticeWriter::write()
{
    std::vector<Notice> queued;
    // The queue is emptied before any check, so a second call writes nothing, and the notices
    // queued before the throw below are dropped.
    queued.swap(pending_);
    if (queued.empty())
        return queued;
    if (!db_.inTransaction())
        throw std::logic_error("notices are written inside the caller's transaction");

    // One block per condominium, the condominiums in the order first queued.
    QStringList condominiums;
    for (const Notice& n : queued)
        if (!condominiums.contains(n.codCondominio))
            condominiums << n.codCondominio;
    std::vector<Notice> written;
    written.reserve(queued.size());
    // One timestamp for the whole call, so every notice written together shares CriadoEm.
    const QDateTime now = QDateTime::currentDateTime();
    // These names must follow the order of the values in each row built below; the single-row path
    // pairs them by index.
    static const QStringList columns{
        QStringLiteral("NAviso"),     QStringLiteral("CodCondominio"), QStringLiteral("CodFraccao"),
        QStringLiteral("CodZona"),    QStringLiteral("CodPagador"),    QStringLiteral("CodProc"),
        QStringLiteral("TipoProc"),   QStringLiteral("DtEmissao"),     QStringLiteral("DtVencimento"),
        QStringLiteral("Mes"),        QStringLiteral("Ano"),           QStringLiteral("Valor"),
        QStringLiteral("Debito"),     QStringLiteral("Descricao"),     QStringLiteral("CriadoPor"),
        QStringLiteral("CriadoEm")};
    for (const QString& cod : condominiums) {
        std::vector<Notice> block;
        for (const Notice& n : queued)
            if (n.codCondominio == cod)
                block.push_back(n);
        // Three notices of one condominium for which nextBlock returns 41 get 41, 42 and 43; 43 is
        // then confirmed.
        const int first = numbering_.nextBlock(ContadorAviso, cod, int(block.size()));
        std::vector<db::Params> rows;
        rows.reserve(block.size());
        for (std::size_t i = 0; i < block.size(); ++i) {
            Notice& n = block[i];
            n.nAviso = first + int(i);
            // The amount is written twice, as Valor and as Debito, so the open debit starts equal
            // to the value; the month and year go in as text.
            rows.push_back({n.nAviso, n.codCondominio, n.codFraccao, n.codZona, n.codPagador, n.codProc, codigo(n.tipo),
                            n.dtEmissao, n.dtVencimento,
                            n.mes ? db::Value(QString::number(*n.mes)) : db::Value(),
                            n.ano ? db::Value(QString::number(*n.ano)) : db::Value(), n.valor, n.valor,
                            n.descricao.isEmpty() ? db::Value() : db::Value(n.descricao), userCode_, now});
        }
        // A notice written alone (one entered by hand) answers its key from
        // the same statement.
        if (rows.size() == 1) {
            db::Columns row;
            for (qsizetype c = 0; c < columns.size(); ++c)
                row.emplace_back(columns[c], rows.front()[std::size_t(c)]);
            // Only here is codAviso set; notices written in a block of two or more keep 0.
            block.front().codAviso = db::insertRow(db_, QStringLiteral("TAviso"), row, QStringLiteral("CodAviso"));
        } else {
            db::insertRows(db_, QStringLiteral("TAviso"), columns, rows);
        }
        // Confirmed only after the rows are inserted, with the last number of the block.
        numbering_.confirm(ContadorAviso, cod, first + int(block.size()) - 1);
        // The returned notices are grouped by condominium, so their order can differ from the
        // order they were queued in.
        written.insert(written.end(), block.begin(), block.end());
    }
    return written;
}

} // namespace lumiro::processing
