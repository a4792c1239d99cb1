/*
 * Settles a third party's open expenses or revenues from a payment grid. documentosAbertos lists
 * the unpaid documents, and the grid helpers (alternaValor, verificaValorCelula, marcada, totais)
 * check and sum the amounts typed. PaymentRun::paga runs the checks, then, through
 * records::writeDocument, holds the marked documents and their zone lines and confirms each is
 * unchanged. In the same write it marks them paid at the amounts typed, scales their zone lines to
 * those amounts and inserts a numbered open remainder for each partial payment. When the settings
 * post this form automatically, it also generates the bank movement.
 */
#include "PaymentRun.h"

#include "expenses/ExpenseRecords.h"

#include "banking/FormaPagamento.h"
#include "core/DocumentWriter.h"
#include "core/ErrorReport.h"
#include "core/HeldRows.h"
#include "core/EstadoCondominio.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace lumiro::expenses {

namespace {

// The run stops here: a document listed is no longer what the user saw.
class DocumentoMudou : public std::runtime_error {
public:
    // Thrown only inside the write step. The wrapper in paga turns it into a
    // records::DocumentRefused carrying UmDosDocumentosMarcadosFoiPago.
    DocumentoMudou() : std::runtime_error("document paid or changed elsewhere") {}
};

// Maps the grid's chosen order to an ORDER BY column. Numero picks the number column of the kind,
// and the return after the switch covers values outside the enumeration.
QString ordemSql(OrdemPagamento ordem, bool receita)
{
    switch (ordem) {
    case OrdemPagamento::Condominio: return QStringLiteral("d.CodCondominio");
    case OrdemPagamento::Exercicio: return QStringLiteral("d.Exercicio");
    case OrdemPagamento::Numero: return receita ? QStringLiteral("d.NReceita") : QStringLiteral("d.NDespesa");
    case OrdemPagamento::Rubrica: return QStringLiteral("r.Nome");
    case OrdemPagamento::Documento: return QStringLiteral("d.NDocumento");
    case OrdemPagamento::Data: return QStringLiteral("d.DtDesp");
    case OrdemPagamento::Vencimento: return QStringLiteral("d.DtVenc");
    case OrdemPagamento::Valor: return QStringLiteral("d.Valor");
    }
    return QStringLiteral("d.CodCondominio");
}

namespace FILE_LOCAL {
// Marks the result refused, adds the message only when there is text, sets the focus, and returns
// the same result so each check can refuse in one return statement.
ResultadoPagamento& recusa(ResultadoPagamento& r, const QString& texto, MessageKind kind = MessageKind::Information,
                           FocoPagamento foco = FocoPagamento::Nenhum)
{
    r.desfecho = ResultadoPagamento::Desfecho::Recusado;
    if (!texto.isEmpty())
        r.mensagens.push_back({texto, kind});
    r.foco = foco;
    return r;
}
} // namespace FILE_LOCAL

// Whether the amount lies beyond the document's value: above a positive
// value, or below a value of zero or less.
bool excede(Money valor, Money quantia)
{
    // Examples: value 100, amount 120 exceeds; value -50, amount -60 exceeds; value 0, amount -1
    // exceeds, while amount 1 against value 0 does not.
    return valor > Money() ? quantia > valor : quantia < valor;
}

// The columns of a settled document the run reads: what it checks and what
// a remainder copies.
constexpr const char* kCopiadas[] = {"CodCondominio", "Exercicio", "CodRubrica", "CodSubRubrica", "CodFornecedor",
                                     "TipoProc", "CodProc", "DtDesp", "DtVenc", "NDocumento", "Orcamentada",
                                     "Reparticao", "E"};

// Documents per statement: the embedded engine takes at most 999 values in
// one statement, and the longest statement below binds three per document.
constexpr std::size_t kPorInstrucao = 250;

// n placeholders joined by ", ": 3 gives "?, ?, ?".
QString marcas(std::size_t n)
{
    QStringList m;
    for (std::size_t i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The documents of `keys`, held and read in the order of their keys (two
// runs hold the documents they share in the same order), by key.
std::map<std::int64_t, db::Row> leDocumentos(db::Database& db, const std::vector<std::int64_t>& keys)
{
    // The six fixed columns are what the write checks and updates. kCopiadas is appended because a
    // remainder copies those fields from this row.
    QStringList colunas{QStringLiteral("CodDespesa"), QStringLiteral("Descricao"), QStringLiteral("NDespesa"),
                        QStringLiteral("NReceita"), QStringLiteral("Valor"), QStringLiteral("DtPag")};
    for (const char* c : kCopiadas)
        colunas << QString::fromLatin1(c);
    std::map<std::int64_t, db::Row> out;
    // Each row the hold yields is stored by its CodDespesa. A key with no row is absent from the
    // map, and the write step treats that as a changed document.
    records::holdRows(db, records::HoldStep::OwnRow, QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"),
                      std::vector<db::Value>(keys.begin(), keys.end()), colunas.join(QStringLiteral(", ")),
                      [&out](const db::Row& r) { out.emplace(r.integer(u"CodDespesa"), r); });
    return out;
}

// A document's zone lines: their zones and values, by zone code.
struct Linhas {
    std::vector<std::int64_t> zonas;
    std::vector<Money> valores;
};

std::map<std::int64_t, Linhas> leLinhas(db::Database& db, const std::vector<std::int64_t>& keys)
{
    std::map<std::int64_t, Linhas> out;
    // Keys go in groups of kPorInstrucao: 600 keys make statements of 250, 250 and 100.
    for (std::size_t from = 0; from < keys.size(); from += kPorInstrucao) {
        const std::size_t n = std::min(kPorInstrucao, keys.size() - from);
        // Sorting by document and zone keeps each document's zones in zone-code order. A document
        // without lines gets no entry at all.
        db.forEach(QStringLiteral("SELECT CodDespesa, CodZona, Valor FROM TLinhasDespesa WHERE CodDespesa IN (%1) "
                                  "ORDER BY CodDespesa, CodZona")
                       .arg(marcas(n)),
                   db::Params(keys.begin() + std::ptrdiff_t(from), keys.begin() + std::ptrdiff_t(from + n)),
                   [&](const db::Row& r) {
                       Linhas& l = out[r.integer(u"CodDespesa")];
                       l.zonas.push_back(r.integer(u"CodZona"));
                       l.valores.push_back(r.money(u"Valor"));
                       return true;
                   });
    }
    return out;
}

// A zone line's new value.
struct LinhaNova {
    std::int64_t codDespesa = 0;
    std::int64_t codZona = 0;
    Money valor;
};

// The settled documents' lines rescaled, a few hundred values a statement.
void escreveLinhas(db::Database& db, const std::vector<LinhaNova>& linhas)
{
    // Stays under the engine's 999 bound values per statement.
    constexpr std::size_t kMaxValores = 900;
    for (std::size_t from = 0; from < linhas.size();) {
        QString casos;
        db::Params params;
        std::vector<std::int64_t> documentos;
        std::size_t i = from;
        // Each line binds three values and may add one document key. Testing for room for four
        // before each line keeps a statement within 900. The first line always fits, so every pass
        // advances.
        for (; i < linhas.size() && params.size() + documentos.size() + 4 <= kMaxValores; ++i) {
            casos += QStringLiteral(" WHEN CodDespesa = ? AND CodZona = ? THEN ?");
            params.insert(params.end(), {linhas[i].codDespesa, linhas[i].codZona, linhas[i].valor});
            // Only a change from the previous document adds a key. This relies on the lines
            // arriving grouped by document, which is how paga builds them.
            if (documentos.empty() || documentos.back() != linhas[i].codDespesa)
                documentos.push_back(linhas[i].codDespesa);
        }
        params.insert(params.end(), documentos.begin(), documentos.end());
        // The CASE sets each listed (document, zone) pair. ELSE Valor leaves the other lines of
        // the same documents as they were.
        db.exec(QStringLiteral("UPDATE TLinhasDespesa SET Valor = CASE%1 ELSE Valor END WHERE CodDespesa IN (%2)")
                    .arg(casos, marcas(documentos.size())),
                params);
        from = i;
    }
}

// The open document of a partial settlement's remainder: the settled
// document's own fields, the rest of its value, open, numbered `numero`.
std::int64_t insereRemanescente(db::Database& db, const QString& userCode, const db::Row& d, bool receita,
                                std::int64_t numero, Money resto)
{
    db::Columns c;
    for (const char* coluna : kCopiadas) {
        const QString nome = QString::fromLatin1(coluna);
        // The settled row's own values for the copied columns, so the remainder keeps its
        // condominium, exercise, heading, dates and other fields.
        c.push_back({nome, d[nome]});
    }
    c.push_back({QStringLiteral("Descricao"), d.text(u"Descricao")});
    // The number goes in the kind's own column, with 0 in the other one.
    c.push_back({QStringLiteral("NDespesa"), receita ? 0 : numero});
    c.push_back({QStringLiteral("NReceita"), receita ? numero : 0});
    c.push_back({QStringLiteral("Valor"), resto});
    // The remainder is open: no payment date, no payment form and no bank movement.
    c.push_back({QStringLiteral("DtPag"), db::Value()});
    c.push_back({QStringLiteral("FormPagam"), QString()});
    c.push_back({QStringLiteral("NidMovimento"), db::Value()});
    c.push_back({QStringLiteral("CriadoPor"), userCode});
    c.push_back({QStringLiteral("CriadoEm"), QDateTime::currentDateTime()});
    return db::insertRow(db, QStringLiteral("TDespesa"), c, QStringLiteral("CodDespesa"));
}

} // namespace

std::vector<DocumentoAberto> documentosAbertos(db::Database& db, const FiltroPagamento& f)
{
    std::vector<DocumentoAberto> out;
    // No third party chosen gives an empty list without querying.
    if (f.codFornecedor == 0)
        return out;
    QString sql = QStringLiteral(
        "SELECT d.CodDespesa, d.CodCondominio, c.Nome AS NomeCondominio, d.Exercicio, d.NDespesa, d.NReceita, "
        "r.Nome AS Rubrica, d.NDocumento, d.DtDesp, d.DtVenc, d.Valor FROM TDespesa d "
        "INNER JOIN TCondominio c ON c.CodCondominio = d.CodCondominio "
        "LEFT JOIN TRubrica r ON r.CodRubrica = d.CodRubrica "
        "WHERE d.CodFornecedor = ? AND d.DtPag IS NULL AND d.E = ?");
    db::Params params{f.codFornecedor, f.receita};
    if (!f.codCondominio.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND d.CodCondominio = ?");
        params.push_back(f.codCondominio.trimmed());
    }
    if (f.excluirInactivos) {
        sql += QStringLiteral(" AND c.Estado <> ?");
        params.push_back(estados::code(EstadoCondominio::Inactivo));
    }
    // The document key after the chosen column gives ties a fixed order.
    sql += QStringLiteral(" ORDER BY ") + ordemSql(f.ordem, f.receita) + QStringLiteral(", d.CodDespesa");
    db.forEach(sql, params, [&](const db::Row& row) {
        DocumentoAberto d;
        d.codDespesa = row.integer(u"CodDespesa");
        d.codCondominio = row.text(u"CodCondominio").trimmed();
        d.condominio = d.codCondominio + QStringLiteral(" - ") + row.text(u"NomeCondominio");
        d.exercicio = row.text(u"Exercicio").trimmed();
        d.numero = row.integer(f.receita ? u"NReceita" : u"NDespesa");
        d.rubrica = row.text(u"Rubrica");
        d.nDocumento = row.text(u"NDocumento");
        d.dtDesp = row.date(u"DtDesp");
        d.dtVenc = row.date(u"DtVenc");
        // Rounded half to even to the cent. paga compares the stored value, rounded the same way,
        // against this figure to detect a change.
        d.valor = row.money(u"Valor").roundHalfEven(2);
        out.push_back(std::move(d));
        return true;
    });
    return out;
}

QString alternaValor(const LinhaPagamento& linha)
{
    // A filled cell is emptied; an empty one is filled with the document's full value, as
    // kValorPagamento shows it.
    if (!linha.valor.trimmed().isEmpty())
        return QString();
    return kValorPagamento.shown(linha.documento.valor);
}

// Returns a text id for the cell's error, or 0 when the cell is empty or acceptable.
int verificaValorCelula(const LinhaPagamento& linha, bool receita)
{
    if (linha.valor.trimmed().isEmpty())
        return 0;
    const std::optional<Money> quantia = kValorPagamento.read(linha.valor);
    if (!quantia)
        return txt::ValorInvalido;
    if (excede(linha.documento.valor, *quantia))
        return receita ? txt::ValorInvalidoExcedeOValorDa_12182 : txt::ValorInvalidoExcedeOValorDa_12181;
    return 0;
}

bool marcada(const LinhaPagamento& linha)
{
    // An empty cell is never marked.
    if (linha.valor.trimmed().isEmpty())
        return false;
    const std::optional<Money> quantia = kValorPagamento.read(linha.valor);
    // Zero typed on a non-zero document does not mark the row; on a zero-valued document it does.
    // Unreadable text counts as marked, so paga reaches it and refuses it.
    return !quantia || !quantia->isZero() || linha.documento.valor.isZero();
}

TotaisPagamento totais(const std::vector<LinhaPagamento>& linhas)
{
    TotaisPagamento t;
    for (const LinhaPagamento& l : linhas) {
        // The amount owed sums every row; only cells that read as a value add to the amount to
        // pay.
        t.emDivida += l.documento.valor;
        if (const std::optional<Money> q = kValorPagamento.read(l.valor))
            t.aPagar += *q;
    }
    return t;
}

std::vector<Money> reparteLinhas(const std::vector<Money>& linhas, Money parte, Money total)
{
    std::vector<Money> out;
    out.reserve(linhas.size());
    Money soma;
    for (const Money z : linhas) {
        // Each line gets its proportional share of parte, rounded half to even. A zero total gives
        // every line zero.
        const Money v = total.isZero() ? Money() : money::share(parte, z, total, Money::Rounding::HalfEven);
        out.push_back(v);
        soma += v;
    }
    // The rounding difference goes to the largest non-zero share, the first one on ties. If the
    // shares came to 49.99 for a part of 50, that share gets 0.01 more. When every share is zero,
    // none is adjusted.
    if (soma != parte) {
        std::optional<std::size_t> maior;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!out[i].isZero() && (!maior || out[i] > out[*maior]))
                maior = i;
        if (maior)
            out[*maior] -= soma - parte;
    }
    return out;
}

QString descricaoPagamento(bool contabilistico, bool receita, const std::vector<std::int64_t>& numeros,
                           std::optional<int> formaPagamento, const QString& nDocPagam, const QString& fornecedor)
{
    QStringList n;
    for (const std::int64_t numero : numeros)
        n << QString::number(numero);
    const QString documentos = n.join(QLatin1Char(','));
    const QString prefixo = receita ? QStringLiteral("RE ") : QStringLiteral("D ");
    const banking::FormaPagamento* forma = formaPagamento ? banking::formaNaPosicao(*formaPagamento) : nullptr;
    // The payment part is the form's abbreviation, a blank and the number, and only when a number
    // was typed. An unknown position leaves a leading blank.
    const QString pagamento = nDocPagam.trimmed().isEmpty()
        ? QString()
        : (forma ? forma->abreviatura : QString()) + QLatin1Char(' ') + nDocPagam.trimmed();
    QString t;
    // The two layouts: accounting gives "D 5,7 - <abbr> 5521-<name>"; otherwise "<abbr> 5521 - D
    // 5,7-<name>", which starts with " - " when there is no number.
    if (contabilistico) {
        t = prefixo + documentos;
        if (!pagamento.isEmpty())
            t += QStringLiteral(" - ") + pagamento;
    } else {
        t = pagamento + QStringLiteral(" - ") + prefixo + documentos;
    }
    t += QLatin1Char('-') + fornecedor.trimmed();
    return t.left(banking::kDescricaoMax);
}

ResultadoPagamento PaymentRun::paga(Session& session, const PedidoPagamento& p)
{
    db::Database& db = session.db();
    const int lang = session.languageOffset;
    const auto t = [lang](int id) { return texto(id, lang); };
    ResultadoPagamento r;
    // The user's right first, whichever window asks.
    if (const records::Refusal refusal = rights::refusalWithout(session, kRightsKey, rights::Right::Alterar))
        return FILE_LOCAL::recusa(r, refusal.message.isEmpty() ? t(refusal.textId) : refusal.message, refusal.kind);

    // The three header checks refuse in this order, each moving the focus to its box.
    if (p.codFornecedor == 0)
        return FILE_LOCAL::recusa(r, t(txt::InsiraOTerceiro), MessageKind::Information, FocoPagamento::Fornecedor);
    if (!p.dtPag.isValid())
        return FILE_LOCAL::recusa(r, t(txt::DataInvalida), MessageKind::Information, FocoPagamento::Data);
    if (!p.formaPagamento || !banking::formaNaPosicao(*p.formaPagamento))
        return FILE_LOCAL::recusa(r, t(txt::InsiraAFormaDePagamento), MessageKind::Information, FocoPagamento::Forma);
    // Only rows marcada accepts take part; the rest of the grid is ignored.
    std::vector<const LinhaPagamento*> marcadas;
    for (const LinhaPagamento& l : p.linhas)
        if (marcada(l))
            marcadas.push_back(&l);
    if (marcadas.empty())
        return FILE_LOCAL::recusa(r, t(p.receita ? txt::SeleccioneUmaReceitaParaRecebimento : txt::SeleccioneUmaDespesaParaPagamento));
    // Documents dated after the payment date refuse the whole run. Documents without a valid date
    // pass this check.
    for (const LinhaPagamento* l : marcadas)
        if (l->documento.dtDesp.isValid() && l->documento.dtDesp > p.dtPag)
            return FILE_LOCAL::recusa(r, t(txt::ADataDePagamentoNaoPode_10062));
    const SetupRow setup = SetupRow::read(db);
    const QString letra = banking::letraDaPosicao(*p.formaPagamento);
    // The settings decide whether this kind of document, paid by this form's letter, posts a bank
    // movement by itself. If it does, an account is required.
    const bool lanca = banking::Ledger::lancamentoAutomatico(setup, tipoDocMovimento(p.receita), letra);
    if (lanca && p.codConta == 0)
        return FILE_LOCAL::recusa(r, t(txt::PorFavorPreenchaAContaBancaria));
    // The amounts, row by row in grid order.
    for (const LinhaPagamento* l : marcadas) {
        // The first unreadable or excessive amount, in grid order, refuses the run with a warning.
        const std::optional<Money> quantia = kValorPagamento.read(l->valor);
        if (!quantia)
            return FILE_LOCAL::recusa(r, t(p.receita ? txt::ValorInvalidoPorFavorInsiraUma : txt::ValorInvalidoPorFavorInsiraUm),
                          MessageKind::Warning);
        if (excede(l->documento.valor, *quantia))
            return FILE_LOCAL::recusa(r, t(p.receita ? txt::ValorInvalidoOValorAReceber : txt::ValorInvalidoOValorAPagar),
                          MessageKind::Warning);
    }
    const TipoContador tipo = contadorDe(p.receita);
    const QString colunaN = colunaNumero(p.receita);
    // "Numerário" and "Outra" name no account; otherwise the account chosen,
    // or the one the document had.
    const bool semConta = *p.formaPagamento == banking::forma::Numerario || *p.formaPagamento == banking::forma::Outra;
    std::vector<banking::DocumentoMovimento> documentos;
    std::vector<std::int64_t> numeros;
    std::vector<std::int64_t> keys;
    QStringList condominios;
    for (const LinhaPagamento* l : marcadas) {
        keys.push_back(l->documento.codDespesa);
        condominios << l->documento.codCondominio;
    }
    std::sort(keys.begin(), keys.end());
    std::map<std::int64_t, db::Row> guardados;
    std::map<std::int64_t, Linhas> zonas;
    // The documents' condominiums and their counters rows (a remainder is
    // numbered), then the documents in the order of their keys.
    const records::Document run{.rightsKey = kRightsKey,
                                .right = rights::Right::Alterar,
                                .condominiums = condominios,
                                .missingCondominiumText = txt::UmDosDocumentosMarcadosFoiPago,
                                .holdCounters = true};
    // Runs under the hold, so the rows and lines read here are what the write checks and changes.
    const auto hold = [&](records::DocumentContext& c) {
        guardados = leDocumentos(c.db, keys);
        zonas = leLinhas(c.db, keys);
        return records::FirstAnswer();
    };
    // The account the run writes on its documents and the one its movement
    // is posted to, held by the writer for their key: one deleted since the
    // window chose it refuses the run. (Its third party needs no hold: the
    // documents held name it, and its deletion refuses while they do.)
    const auto names = [&](records::DocumentContext&) {
        // Account 0 for semConta and for a run that posts no movement.
        return std::vector<records::NamingColumns>{
            {QStringLiteral("TDespesa"), {{QStringLiteral("CodContaBancaria"), semConta ? 0 : p.codConta}}},
            records::movementInto(lanca ? p.codConta : 0)};
    };
    const auto write = [&](records::DocumentContext& c) {
        db::Database& db = c.db;
        const WorkstationLog& log = c.log;
        DocumentNumbering& numbering = c.numbering;
        // The same document marked twice would be paid and split twice. It is treated as a changed
        // document.
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
            throw DocumentoMudou();

        // Each document as stored: still open and worth what was listed.
        struct Parte {
            const db::Row* documento = nullptr;
            const Linhas* linhas = nullptr;
            Money valor; // V
            Money resto; // V - A
        };
        std::vector<Parte> partes;
        std::vector<LinhaNova> linhasPagas;
        std::map<QString, int> partesPorCondominio;
        db::Params valores; // each document's key and amount
        for (const LinhaPagamento* l : marcadas) {
            const DocumentoAberto& listado = l->documento;
            // Dereferenced without a check: every marked amount was validated before the write.
            const Money quantia = *kValorPagamento.read(l->valor);
            const auto d = guardados.find(listado.codDespesa);
            // Each document must still exist, be unpaid, be of the same kind, have the same third
            // party and the same value rounded to the cent as listed. Any difference stops the
            // whole run.
            if (d == guardados.end() || !d->second.isNull(u"DtPag") || d->second.boolean(u"E") != p.receita
                || d->second.money(u"Valor").roundHalfEven(2) != listado.valor
                || d->second.integer(u"CodFornecedor") != p.codFornecedor)
                throw DocumentoMudou();
            static const Linhas kSemLinhas;
            const auto z = zonas.find(listado.codDespesa);
            const Linhas& linhas = z == zonas.end() ? kSemLinhas : z->second;
            // The lines are scaled to the amount paid: a document of 100 paid 40 keeps lines
            // summing to 40.
            const std::vector<Money> pagas = reparteLinhas(linhas.valores, quantia, listado.valor);
            for (std::size_t i = 0; i < linhas.zonas.size(); ++i)
                linhasPagas.push_back({listado.codDespesa, linhas.zonas[i], pagas[i]});
            valores.insert(valores.end(), {listado.codDespesa, quantia});
            // A partial payment leaves a remainder of V - A: 100 paid 40 leaves 60. The count per
            // condominium sizes that condominium's number block.
            if (quantia != listado.valor) {
                partes.push_back({&d->second, &linhas, listado.valor, listado.valor - quantia});
                ++partesPorCondominio[d->second.text(u"CodCondominio").trimmed()];
            }
            documentos.push_back({tipoDocMovimento(p.receita), quantia, listado.codDespesa});
            numeros.push_back(d->second.integer(colunaN));
            r.liquidados.push_back(listado.codDespesa);
            r.total += quantia;
        }

        // The documents paid, their lines rescaled.
        escreveLinhas(db, linhasPagas);
        QString conta;
        // Shared by every chunk and bound first. When the form names an account but none was
        // chosen, no account clause is added, so the stored account stays.
        db::Params comuns{p.dtPag, letra, p.nDocPagam.trimmed()};
        if (semConta) {
            conta = QStringLiteral(", CodContaBancaria = NULL");
        } else if (p.codConta != 0) {
            conta = QStringLiteral(", CodContaBancaria = ?");
            comuns.push_back(p.codConta);
        }
        // Each chunk binds three or four shared values plus three per document, at most 754, below
        // the engine's bound.
        for (std::size_t from = 0; from < r.liquidados.size(); from += kPorInstrucao) {
            const std::size_t n = std::min(kPorInstrucao, r.liquidados.size() - from);
            db::Params params = comuns;
            QString valor;
            for (std::size_t i = from; i < from + n; ++i) {
                valor += QStringLiteral(" WHEN ? THEN ?");
                // valores holds the pairs key, amount for document i at 2i and 2i+1. The CASE
                // writes each amount paid as the document's new value.
                params.insert(params.end(), {valores[2 * i], valores[2 * i + 1]});
            }
            params.insert(params.end(), r.liquidados.begin() + std::ptrdiff_t(from),
                          r.liquidados.begin() + std::ptrdiff_t(from + n));
            db.exec(QStringLiteral("UPDATE TDespesa SET DtPag = ?, FormPagam = ?, NDocPagam = ?%1, "
                                   "Valor = CASE CodDespesa%2 ELSE Valor END WHERE CodDespesa IN (%3)")
                        .arg(conta, valor, marcas(n)),
                    params);
        }

        // The remainders, numbered a condominium at a time (in the order of
        // their codes, so that two runs lock the counters alike) in the
        // order of the grid.
        if (!partes.empty()) {
            numbering.runBanner(p.receita ? QStringLiteral("Recebimento de receitas")
                                          : QStringLiteral("Pagamento de despesas"));
            std::map<QString, int> proximo;
            // std::map visits the codes in sorted order. nextBlock reserves one block per
            // condominium, sized by its count of remainders.
            for (const auto& [cod, quantas] : partesPorCondominio) {
                log.escreveLog(QStringLiteral("Condominio: ") + cod);
                proximo[cod] = numbering.nextBlock(tipo, cod, quantas);
            }
            std::vector<db::Params> linhasNovas;
            for (const Parte& parte : partes) {
                const QString cod = parte.documento->text(u"CodCondominio").trimmed();
                // Numbers are handed out from each block in grid order. Two remainders in a
                // condominium whose block starts at 41 get 41 and 42.
                const int numero = proximo[cod]++;
                const std::int64_t novo =
                    insereRemanescente(db, session.userCode, *parte.documento, p.receita, numero, parte.resto);
                // The remainder's lines are the original lines scaled to the rest, so the paid
                // lines and the remainder lines together keep the original split.
                const std::vector<Money> linhas = reparteLinhas(parte.linhas->valores, parte.resto, parte.valor);
                for (std::size_t i = 0; i < parte.linhas->zonas.size(); ++i)
                    linhasNovas.push_back({novo, parte.linhas->zonas[i], linhas[i]});
                log.escreveLog(colunaN + QStringLiteral(": ") + QString::number(numero));
                r.remanescentes.push_back(novo);
            }
            // All remainder lines are inserted in one call, after every remainder exists.
            db::insertRows(db, QStringLiteral("TLinhasDespesa"),
                           {QStringLiteral("CodDespesa"), QStringLiteral("CodZona"), QStringLiteral("Valor")},
                           linhasNovas);
            for (const auto& [cod, quantas] : partesPorCondominio)
                numbering.confirm(tipo, cod, proximo[cod] - 1);
        }
        r.descricao = descricaoPagamento(setup.contabilisticoBancario(), p.receita, numeros, p.formaPagamento,
                                         p.nDocPagam, p.fornecedor);
        // The movement covers every document settled, each with its amount. Its outcome is kept in
        // the result for the caller.
        if (lanca)
            r.movimento = banking::Ledger::geraMovimentoDocumentos(db, lang, p.codConta, r.descricao, p.dtPag,
                                                                   documentos);
        // The write returns no value; the result is carried in r.
        return db::Value();
    };
    try {
        const records::Result feito = records::writeDocument(
            session, run, {.hold = hold, .names = names,
                           .write = [&](records::DocumentContext& c) {
                               try {
                                   return write(c);
                               } catch (const DocumentoMudou&) {
                                   // The write is wrapped so a changed document becomes an
                                   // ordinary refusal instead of an error.
                                   throw records::DocumentRefused{records::Refusal(txt::UmDosDocumentosMarcadosFoiPago)};
                               }
                           }});
        // A refusal clears everything the write step filled in, such as the settled documents and
        // the total, before reporting the text.
        if (!feito.isDone()) {
            r = {};
            return FILE_LOCAL::recusa(r, t(feito.refusal.textId), MessageKind::Warning);
        }
    } catch (const NumberingError&) {
        r = {};
        return FILE_LOCAL::recusa(r, anomalyMessage(lang, session.install.supportEmail), MessageKind::Error);
    } catch (const std::exception& e) {
        const PendingError erro = pendingError(e);
        r = {};
        r.desfecho = ResultadoPagamento::Desfecho::Falhou;
        r.mensagens.push_back({t(p.receita ? txt::OcorreuUmErroAoEfectuarO_11578 : txt::OcorreuUmErroAoEfectuarO_11577)
                                   + QString::number(erro.number) + QStringLiteral(" - ") + erro.description,
                               MessageKind::Warning});
        return r;
    }

    r.desfecho = ResultadoPagamento::Desfecho::Pago;
    // The run stays Pago when the movement fails. Its own message, if any, comes first, then the
    // warning that it was not posted automatically.
    if (r.movimento && !r.movimento->ok) {
        if (!r.movimento->message.isEmpty())
            r.mensagens.push_back({r.movimento->message, r.movimento->kind});
        r.mensagens.push_back({t(txt::NaoFoiPossivelGravarAutomaticamenteO), MessageKind::Warning});
    }
    return r;
}

} // namespace lumiro::expenses
