#include "CondominiumRecord.h"

#include "condominiums/TaxOfficePassword.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

#include <QRegularExpression>

namespace lumiro::condominiums {

namespace {

using db::Columns;

const QString kEmptyDate = QStringLiteral("__-__-____");

std::optional<std::int64_t> nullableInt(const db::Row& row, QStringView column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.integer(column);
}

int indexOfCode(std::int64_t code)
{
    return code >= 1 && code <= 5 ? int(code - 1) : -1;
}

// The highest document number of each kind stored for a condominium.
std::int64_t highestNumber(db::Database& db, Counter kind, const QString& code)
{
    static const char* const kQueries[] = {
        "SELECT max(NAviso) FROM TAviso WHERE CodCondominio = ?",
        "SELECT max(NRecibo) FROM TRecibo WHERE CodCondominio = ?",
        "SELECT max(NCredito) FROM TCredito WHERE CodCondominio = ?",
        "SELECT max(NDespesa) FROM TDespesa WHERE NDespesa <> 0 AND CodCondominio = ?",
        "SELECT max(NReceita) FROM TDespesa WHERE NReceita <> 0 AND CodCondominio = ?",
    };
    return db.scalar(QString::fromLatin1(kQueries[int(kind)]), {code}).toInt();
}

const char* const kCounterColumns[] = {"NAviso", "NRecibo", "NCredito", "NDespesa", "NReceita"};

QString trimmed(const QString& s)
{
    return s.trimmed();
}

// The reserve fund of a condominium or of the settings row (FR, FRPerc): a
// percentage ("P") shows its rate; any other kind leaves the rate empty.
void showReserveFund(CondominiumForm& f, const db::Row& row)
{
    if (row.text(u"FR").trimmed() == u"P") {
        f.fr = 0;
        f.frPerc = row.isNull(u"FRPerc") ? masked::emptyText(kMaskRate) : masked::numberShown(row.money(u"FRPerc"), kMaskRate);
    } else {
        f.fr = 1;
        f.frPerc = masked::emptyText(kMaskRate);
    }
}

} // namespace

std::optional<db::Row> CondominiumRecord::read(db::Database& db, const QString& code)
{
    return db.queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {code.trimmed()});
}

std::array<CounterBox, kCounterCount> CondominiumRecord::counters(db::Database& db, const QString& code,
                                                                   const std::array<CounterBox, kCounterCount>& previous)
{
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = ?"), {code.trimmed()});
    std::array<CounterBox, kCounterCount> out = previous;
    if (!row)
        return out;
    for (int k = 0; k < kCounterCount; ++k) {
        out[std::size_t(k)].text = QString::number(row->integer(QString::fromLatin1(kCounterColumns[k])));
        out[std::size_t(k)].enabled = highestNumber(db, Counter(k), code.trimmed()) <= 0;
    }
    return out;
}

CondominiumForm CondominiumRecord::show(db::Database& db, const db::Row& row, const CondominiumForm& previous)
{
    CondominiumForm f = previous;
    const QString estado = row.text(u"Estado").trimmed();
    f.estado = estado == u"2" ? 1 : estado == u"1" ? 0 : 2;

    f.codigo = row.text(u"CodCondominio");
    f.nome = row.text(u"Nome");
    f.contribuinte = row.text(u"NContribuinte");
    f.morada = row.text(u"Morada");
    f.obs = row.text(u"Obs");
    f.artigoMatricial = row.text(u"ArtigoMatricial");
    f.cartorioNotarial = row.text(u"CartorioNotarial");
    f.livro = row.text(u"Livro");
    f.folhas = row.text(u"Folhas");
    f.repartFinancas = row.text(u"Financas");
    f.descPredial = row.text(u"DescPredial");
    f.nLicencaHabitab = row.text(u"NLicencaHabitab");
    f.camaraLicencaHabitab = row.text(u"CamaraLicencaHabitab");
    f.nProcessoConstr = row.text(u"NProcessoConstr");
    f.idCredor = row.text(u"IDCredor");
    f.edp = row.text(u"IdentificadorLocalEDP");
    f.smas = row.text(u"NumeroClienteSMAS");
    f.conservatoria = row.text(u"ConservatoriaRegistoPredial");
    f.freguesia = row.text(u"FreguesiaRegistoPredial");
    f.latitude = row.text(u"Latitude").trimmed();
    f.longitude = row.text(u"Longitude").trimmed();

    f.dtAdmissao = formats::dataMascara(row.date(u"DtAdmissao"));
    f.dtConstrucao = formats::dataMascara(row.date(u"DtConstrucao"));
    f.dtPropHoriz = formats::dataMascara(row.date(u"DtPropHoriz"));
    f.dtLicencaHabitab = formats::dataMascara(row.date(u"DtLicencaHabitab"));
    f.exercicio = masked::number(nullableInt(row, u"Exercicio"), 4);
    f.emisAviso = masked::number(nullableInt(row, u"DiaEmisAviso"), 2);
    f.diaVenc = masked::number(nullableInt(row, u"DiaVenc"), 3);

    f.nZonas = QString::number(
        db.scalar(QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = ?"), {f.codigo.trimmed()}).toInt());
    f.nFraccoes = row.isNull(u"NFraccoes") ? QString() : QString::number(row.integer(u"NFraccoes"));
    f.permilagem = row.isNull(u"Permilagem") ? QString() : row.money(u"Permilagem").format(3, false);
    f.valorMatricial = row.isNull(u"ValorMatricial") ? QString()
                                                      : row.money(u"ValorMatricial").roundHalfEven(2).format(2, false);

    f.gestor.clear();
    if (const auto user = db.queryOne(QStringLiteral("SELECT Nome FROM TUtilizador WHERE CodUtilizador = ?"),
                                      {row.text(u"CodGestor").trimmed()}))
        f.gestor = user->text(u"Nome");

    f.pagOrcamento = indexOfCode(row.integer(u"PagOrcamento"));
    f.pagFR = indexOfCode(row.integer(u"PagFR"));
    showReserveFund(f, row);
    f.formatoPS2 = row.boolean(u"FormatoPS2");
    f.senhaFinancas.clear();

    f.penalty = PenaltySettings::fromRow(row, previous.penalty);
    f.counters = counters(db, f.codigo, previous.counters);
    return f;
}

void CondominiumRecord::clear(CondominiumForm& f, const SetupRow& setup, bool inserting)
{
    const db::Row& s = setup.row();
    for (QString* box : {&f.codigo, &f.nome, &f.morada, &f.contribuinte, &f.nZonas, &f.nFraccoes, &f.permilagem,
                         &f.gestor})
        box->clear();
    f.exercicio = masked::emptyText(kMaskExercicio);
    f.dtAdmissao = kEmptyDate;
    f.dtConstrucao = kEmptyDate;

    showReserveFund(f, s);
    f.emisAviso = masked::number(nullableInt(s, u"DiaEmissao"), 2);
    f.diaVenc = masked::number(nullableInt(s, u"DiasVenc"), 3);
    f.pagOrcamento = -1;
    f.pagFR = -1;

    for (QString* box : {&f.obs, &f.artigoMatricial, &f.valorMatricial, &f.cartorioNotarial, &f.livro, &f.folhas,
                         &f.repartFinancas, &f.descPredial, &f.nLicencaHabitab, &f.camaraLicencaHabitab,
                         &f.nProcessoConstr})
        box->clear();
    f.dtPropHoriz = kEmptyDate;
    f.dtLicencaHabitab = kEmptyDate;

    f.penalty = inserting ? PenaltySettings::defaults(setup, f.penalty) : PenaltySettings::cleared(f.penalty);
}

Refusal CondominiumRecord::checkCode(db::Database& db, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    if (db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?"), {code.trimmed()}))
        return {txt::CodigoJaExistenteNaoEPermitido, Field::Codigo};
    return {};
}

Refusal CondominiumRecord::checkName(db::Database& db, const QString& name, const QString& code)
{
    if (name.trimmed().isEmpty())
        return {};
    if (db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE Nome = ? AND CodCondominio <> ?"),
                    {name.trimmed(), code.trimmed()}))
        return {txt::NomeJaExistenteNaoEPermitido, Field::Nome};
    return {};
}

Refusal CondominiumRecord::checkExercicio(const QString& boxText)
{
    if (masked::isEmpty(boxText))
        return {};
    const std::int64_t year = masked::number(boxText);
    if (year < 1980 || year >= 2200)
        return {txt::ExercicioInvalido, Field::Exercicio};
    return {};
}

Refusal CondominiumRecord::checkDate(const QString& boxText, Field field)
{
    const Reading<QDate> date = dates::readBox(boxText);
    return date ? Refusal{} : Refusal{date.refusal(), field};
}

Refusal CondominiumRecord::checkValorMatricial(QString& text)
{
    const int refusal = validators::leaveAmount(text, kValorMatricial, false);
    return refusal ? Refusal{refusal, Field::ValorMatricial} : Refusal{};
}

Field CondominiumRecord::fieldOf(PenaltyBox box)
{
    switch (box.kind) {
    case PenaltyBox::JurosMora: return Field::TxJurosMora;
    case PenaltyBox::JurosComp: return Field::TxJurosComp;
    case PenaltyBox::ValorFixo: return Field::ValorFixo;
    case PenaltyBox::TaxaAnual: return Field::TxAnual;
    case PenaltyBox::TaxaMes: return Field(int(Field::TxMes1) + box.month);
    case PenaltyBox::None: break;
    }
    return Field::None;
}

bool CondominiumRecord::idCredorIncomplete(const QString& text)
{
    const qsizetype n = text.trimmed().size();
    return n >= 1 && n <= 5;
}

Refusal CondominiumRecord::validate(db::Database& db, records::Mode mode, const CondominiumForm& f)
{
    if (f.codigo.trimmed().isEmpty() || f.nome.trimmed().isEmpty() || masked::isEmpty(f.exercicio) || f.fr < 0
        || masked::isEmpty(f.emisAviso) || masked::isEmpty(f.diaVenc) || f.pagOrcamento < 0 || f.pagFR < 0)
        return {txt::OsCamposObrigatoriosNaoEstaoTodos, Field::Nome};
    if (f.fr == 0 && masked::isEmpty(f.frPerc))
        return {txt::APercentagemDoFREDe, Field::FRPerc};
    if (const Reading<Money> perc = masked::readNumber(f.frPerc, kMaskRate); f.fr == 0 && !perc)
        return {perc.refusal(), Field::FRPerc};
    const std::int64_t day = masked::number(f.emisAviso);
    if (day == 0 || day > 28)
        return {txt::OCampoDiaEmissaoAvisoTem, Field::EmisAviso};
    if (const Refusal r = checkExercicio(f.exercicio))
        return r;
    const std::pair<const QString*, Field> dates[] = {{&f.dtAdmissao, Field::DtAdmissao},
                                                      {&f.dtConstrucao, Field::DtConstrucao},
                                                      {&f.dtPropHoriz, Field::DtPropHoriz},
                                                      {&f.dtLicencaHabitab, Field::DtLicencaHabitab}};
    for (const auto& [text, field] : dates)
        if (const Refusal r = checkDate(*text, field))
            return r;
    QString valor = f.valorMatricial;
    if (const Refusal r = checkValorMatricial(valor))
        return r;
    if (const PenaltyRefusal r = PenaltySettings::check(f.penalty))
        return {r.textId, fieldOf(r.box)};
    if (mode == records::Mode::Insert)
        if (const Refusal r = checkCode(db, f.codigo))
            return r;
    return checkName(db, f.nome, f.codigo);
}

QString CondominiumRecord::managerCode(db::Database& db, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("0");
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ? ORDER BY CodUtilizador"), {name.trimmed()});
    return row ? row->text(u"CodUtilizador") : QStringLiteral("0");
}

int CondominiumRecord::save(Session& session, records::Mode mode, const CondominiumForm& f)
{
    db::Database& db = session.db();
    const QString code = f.codigo.trimmed();

    Columns c;
    c.emplace_back(QStringLiteral("Nome"), trimmed(f.nome));
    c.emplace_back(QStringLiteral("NContribuinte"), trimmed(f.contribuinte));
    c.emplace_back(QStringLiteral("Latitude"), trimmed(f.latitude));
    c.emplace_back(QStringLiteral("Longitude"), trimmed(f.longitude));
    c.emplace_back(QStringLiteral("Morada"), trimmed(f.morada));
    c.emplace_back(QStringLiteral("DtAdmissao"), db::Value(dates::readBox(f.dtAdmissao).value()));
    c.emplace_back(QStringLiteral("NZonas"), masked::number(f.nZonas));
    c.emplace_back(QStringLiteral("NFraccoes"), masked::number(f.nFraccoes));
    c.emplace_back(QStringLiteral("Exercicio"), masked::number(f.exercicio));
    c.emplace_back(QStringLiteral("PagOrcamento"), f.pagOrcamento + 1);
    c.emplace_back(QStringLiteral("PagFR"), f.pagFR + 1);
    c.emplace_back(QStringLiteral("CodGestor"), managerCode(db, f.gestor));
    c.emplace_back(QStringLiteral("CodConstrutor"), 0);
    c.emplace_back(QStringLiteral("DtConstrucao"), db::Value(dates::readBox(f.dtConstrucao).value()));
    const bool percent = f.fr == 0;
    c.emplace_back(QStringLiteral("FR"), percent ? QStringLiteral("P") : QStringLiteral("M"));
    c.emplace_back(QStringLiteral("FRPerc"), percent ? masked::readNumber(f.frPerc, kMaskRate).value() : Money());
    c.emplace_back(QStringLiteral("DiaEmisAviso"), masked::number(f.emisAviso));
    c.emplace_back(QStringLiteral("DiaVenc"), masked::number(f.diaVenc));
    c.emplace_back(QStringLiteral("Obs"), trimmed(f.obs));
    c.emplace_back(QStringLiteral("DtPropHoriz"), db::Value(dates::readBox(f.dtPropHoriz).value()));
    c.emplace_back(QStringLiteral("ValorMatricial"),
                   f.valorMatricial.trimmed().isEmpty()
                       ? db::Value()
                       : db::Value(validators::readAmount(f.valorMatricial, kValorMatricial).value()));
    c.emplace_back(QStringLiteral("ArtigoMatricial"), trimmed(f.artigoMatricial));
    c.emplace_back(QStringLiteral("CartorioNotarial"), trimmed(f.cartorioNotarial));
    c.emplace_back(QStringLiteral("Livro"), trimmed(f.livro));
    c.emplace_back(QStringLiteral("Folhas"), trimmed(f.folhas));
    c.emplace_back(QStringLiteral("Financas"), trimmed(f.repartFinancas));
    c.emplace_back(QStringLiteral("DescPredial"), trimmed(f.descPredial));
    c.emplace_back(QStringLiteral("NLicencaHabitab"), trimmed(f.nLicencaHabitab));
    c.emplace_back(QStringLiteral("DtLicencaHabitab"), db::Value(dates::readBox(f.dtLicencaHabitab).value()));
    c.emplace_back(QStringLiteral("CamaraLicencaHabitab"), trimmed(f.camaraLicencaHabitab));
    c.emplace_back(QStringLiteral("NProcessoConstr"), trimmed(f.nProcessoConstr));
    c.emplace_back(QStringLiteral("IDCredor"), trimmed(f.idCredor));
    c.emplace_back(QStringLiteral("FormatoPS2"), f.formatoPS2);
    c.emplace_back(QStringLiteral("IdentificadorLocalEDP"), f.edp);
    c.emplace_back(QStringLiteral("NumeroClienteSMAS"), f.smas);
    c.emplace_back(QStringLiteral("ConservatoriaRegistoPredial"), f.conservatoria);
    c.emplace_back(QStringLiteral("FreguesiaRegistoPredial"), f.freguesia);
    for (auto& p : PenaltySettings::columns(f.penalty))
        c.push_back(std::move(p));
    if (!f.senhaFinancas.trimmed().isEmpty())
        c.emplace_back(QStringLiteral("Senha_Financas"),
                       taxoffice::protect(f.senhaFinancas.trimmed(), session.install.databasePassword));

    db::Transaction tx(db);
    const Columns key{{QStringLiteral("CodCondominio"), code}};
    if (mode == records::Mode::Insert) {
        Columns counters = key;
        for (int k = 0; k < kCounterCount; ++k)
            counters.emplace_back(QString::fromLatin1(kCounterColumns[k]),
                                  masked::number(f.counters[std::size_t(k)].text));
        db::insertRow(db, QStringLiteral("TContador"), counters);
        Columns row = key;
        row.emplace_back(QStringLiteral("Estado"), QStringLiteral("1"));
        row.insert(row.end(), c.begin(), c.end());
        db::insertRow(db, QStringLiteral("TCondominio"), row);
    } else {
        if (!db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?")
                             + db.dialect().forUpdate(),
                         {code}))
            return txt::CondominioInexistente_10446;
        db::updateRow(db, QStringLiteral("TCondominio"), c, key);
        // A counter is set only while no document of its kind exists, judged
        // now, inside the transaction, not when the form was filled.
        Columns counters;
        for (int k = 0; k < kCounterCount; ++k) {
            const CounterBox& box = f.counters[std::size_t(k)];
            if (box.enabled && highestNumber(db, Counter(k), code) <= 0)
                counters.emplace_back(QString::fromLatin1(kCounterColumns[k]), masked::number(box.text));
        }
        db::updateRow(db, QStringLiteral("TContador"), counters, key);
    }
    tx.commit();
    return 0;
}

std::optional<QUrl> CondominiumRecord::mapUrl(const QString& latitude, const QString& longitude)
{
    const auto degrees = [](const QString& typed, double limit) -> std::optional<QString> {
        static const QRegularExpression kDecimal(QStringLiteral("^[+-]?\\d{1,3}([.,]\\d{1,10})?$"));
        QString t = typed.trimmed();
        if (!kDecimal.match(t).hasMatch())
            return std::nullopt;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || v < -limit || v > limit)
            return std::nullopt;
        return t;
    };
    const auto lat = degrees(latitude, 90.0);
    const auto lon = degrees(longitude, 180.0);
    if (!lat || !lon)
        return std::nullopt;
    QUrl url(QStringLiteral("https://maps.google.com/maps"));
    url.setQuery(QStringLiteral("q=") + *lat + QStringLiteral("%2C") + *lon, QUrl::StrictMode);
    return url;
}

} // namespace lumiro::condominiums
