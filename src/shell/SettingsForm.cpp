/*
 * Moves the settings row between the database and the settings window's control values. load()
 * reads the row through SetupRow into box texts, list positions and letter codes, and validate()
 * returns the first refusal's text number. columns() turns the values back into column-value
 * pairs, reading each box with the same helpers validate() uses. save() checks the alter right on
 * "Parametros" and writes those pairs in one transaction. Call validate() before save(), since
 * columns() throws on a box that validate() would refuse.
 */
#include "SettingsForm.h"

#include "core/MaskedText.h"
#include "core/Relations.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"

namespace lumiro::shell {

namespace {

// Codes of the six payment forms, in the order of paymentForms(). Each code names two flag
// columns, "R" plus the code for receipts and "D" plus the code for payments, so index 4 gives
// "RDD" and "DDD".
const QString kPostingForms[6] = {QStringLiteral("N"), QStringLiteral("C"),  QStringLiteral("T"),
                                  QStringLiteral("M"), QStringLiteral("DD"), QStringLiteral("O")};

QString mask(const char* m)
{
    return QString::fromLatin1(m);
}

// A day count shown left-aligned in its mask ("5_", "30_"); Null shows the
// empty mask.
QString countText(const db::Row& row, QStringView column, const char* m)
{
    // Null shows the empty mask rather than 0, so validate() then refuses the box as unfilled.
    if (row.isNull(column))
        return masked::emptyText(mask(m));
    return masked::display(QString::number(row.integer(column)), mask(m));
}

// A rate shown in the mask's shape ("05,50"), or the empty mask when Null or,
// with `zeroIsEmpty`, when 0.
QString rateText(const db::Row& row, QStringView column, bool zeroIsEmpty)
{
    // With zeroIsEmpty, a stored 0 shows as an unfilled box, the same as Null.
    if (row.isNull(column) || (zeroIsEmpty && row.money(column).isZero()))
        return masked::emptyText(mask(SettingsForm::kMaskTaxa));
    return masked::numberShown(row.money(column), mask(SettingsForm::kMaskTaxa));
}

// Parses the box with the rate mask; the Reading carries either the value or the refusal that
// validate() returns.
Reading<Money> rateBox(const QString& boxText)
{
    return masked::readNumber(boxText, mask(SettingsForm::kMaskTaxa));
}

Reading<Money> percentageBox(const QString& boxText)
{
    return masked::readNumber(boxText, mask(SettingsForm::kMaskPercentagem));
}

int copies(const db::Row& row, QStringView column)
{
    // Stored counts 1 to 4 become list positions 0 to 3, so 3 copies select position 2. Null or
    // any other count selects nothing (-1); columns() writes the position plus one.
    if (row.isNull(column))
        return -1;
    const auto n = row.integer(column);
    return n >= 1 && n <= 4 ? int(n - 1) : -1;
}

QChar firstLetter(const QString& text)
{
    // Gives a null QChar for an empty text, so no option matches it.
    return text.isEmpty() ? QChar() : text.at(0).toUpper();
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

SettingsValues SettingsForm::load(db::Database& db)
{
    const SetupRow setup = SetupRow::read(db);
    const db::Row& r = setup.row();
    SettingsValues v;

    // Only "N", "A" or "G", after trimming and capitals, select an option; anything else leaves
    // avisoAgenda null.
    const QString aviso = setup.avisoAgenda().trimmed().toUpper();
    if (aviso == QLatin1String("N") || aviso == QLatin1String("A") || aviso == QLatin1String("G"))
        v.avisoAgenda = aviso.at(0);
    // The manager's name is looked up only for "G" with a code. A code whose user is gone leaves
    // gestor empty, which validate() then refuses.
    if (aviso == QLatin1String("G") && !r.isNull(u"CodGestorAviso")) {
        const auto user = db.queryOne(QStringLiteral("SELECT Nome FROM TUtilizador WHERE CodUtilizador = ?"),
                                      {setup.codGestorAviso()});
        if (user)
            v.gestor = user->text(u"Nome");
    }
    v.confIns = setup.confIns();
    v.confAlt = setup.confAlt();
    v.confElim = setup.confElim();
    v.confImp = setup.confImp();
    v.confCanc = setup.confCanc();
    v.confExec = setup.confExec();
    v.seqDtAviso = setup.seqDtAviso();
    v.seqDtRecibo = setup.seqDtRecibo();
    // Only "P" selects a percentage and every other value selects Manual, so load() never yields
    // ReserveFund::None.
    if (setup.fr() == QLatin1String("P")) {
        v.fundoReserva = SettingsValues::ReserveFund::Percentagem;
        v.frPerc = r.isNull(u"FRPerc") ? masked::emptyText(mask(kMaskPercentagem))
                                       : masked::numberShown(setup.frPerc(), mask(kMaskPercentagem));
    } else {
        v.fundoReserva = SettingsValues::ReserveFund::Manual;
        v.frPerc = masked::emptyText(mask(kMaskPercentagem));
    }
    v.mudaSinal = setup.mudaSinal();
    v.cabecalhoDireita = setup.alinhaLogoEsq();
    v.rodape = setup.rodapeDocumentos();
    v.alertaContencioso = setup.alertaContencioso();
    v.alertaActas = setup.alertaActas();
    v.alertaSeguro = setup.alertaSeguro();

    v.viasAvisos = copies(r, u"NViasAvisos");
    v.viasRecibos = copies(r, u"NViasRecibos");
    v.viasCreditos = copies(r, u"NViasCreditos");
    v.mensOrc = setup.mensOrc();
    v.mensFR = setup.mensFR();
    v.mensSeg = setup.mensSeg();
    v.diaEmissao = countText(r, u"DiaEmissao", kMaskDia);
    v.diasVenc = countText(r, u"DiasVenc", kMaskDias);
    v.agruparAviso = setup.agruparAviso();
    v.nomeDocDeb = setup.nomeDocDeb();
    v.descricaoReceitas = setup.descricaoReceitas();
    v.permiteRecibosNegativos = setup.permiteRecibosNegativos();
    v.descricaoRecibos = setup.descricaoRecibos();
    v.imprimeValorDebito = setup.imprimeValorDebito();
    v.impressora = setup.impressora();
    v.abrirGaveta = setup.abrirGaveta();
    v.writeLogs = setup.writeLogs();

    v.contabilisticoBancario = setup.contabilisticoBancario();
    // Reads the twelve flag columns named from kPostingForms, the same names that columns()
    // writes.
    for (int i = 0; i < 6; ++i) {
        v.lancaRecebimentos[std::size_t(i)] = r.boolean(QStringLiteral("R") + kPostingForms[i]);
        v.lancaPagamentos[std::size_t(i)] = r.boolean(QStringLiteral("D") + kPostingForms[i]);
    }
    v.actDespMovConf = setup.actDespMovConf();
    v.entidadeUnicre = setup.entidadeUnicre();

    // Each interest option is ticked when its rate is not zero; rateText then shows a zero rate as
    // an unfilled box.
    v.jurosMora = !setup.txJuroMora().isZero();
    v.txJurosMora = rateText(r, u"txJuroMora", true);
    v.jurosComp = !setup.txJuroComp().isZero();
    v.txJurosComp = rateText(r, u"txJuroComp", true);
    const QString kind = setup.tipoPenaliz().trimmed().toUpper();
    // Only "F", "A" or "M" tick the penalties and select a kind. Otherwise penasPec stays false
    // and tipoPenaliz stays null, which blanks the penalty boxes below.
    if (kind == QLatin1String("F") || kind == QLatin1String("A") || kind == QLatin1String("M")) {
        v.penasPec = true;
        v.tipoPenaliz = kind.at(0);
    }
    // The fixed amount is shown as typed text rounded to two decimals, and only for kind 'F'.
    if (v.tipoPenaliz == QLatin1Char('F'))
        v.pecValorFixo = r.isNull(u"PenasPecVFixo") ? QString() : setup.penasPecVFixo().roundHalfEven(2).asTyped();
    v.pecTaxaAnual = v.tipoPenaliz == QLatin1Char('A') ? rateText(r, u"PenasPecAnual", true)
                                                       : masked::emptyText(mask(kMaskTaxa));
    // Monthly rates keep zeroIsEmpty false, so a month stored as 0 shows as a number instead of an
    // unfilled box.
    for (int m = 1; m <= 12; ++m)
        v.pecTaxaMes[std::size_t(m - 1)] = v.tipoPenaliz == QLatin1Char('M')
                                               ? rateText(r, QStringLiteral("PenasPecMes%1").arg(m), false)
                                               : masked::emptyText(mask(kMaskTaxa));
    // A missing delay limit reads as none.
    v.nDiasAtraso = r.isNull(u"NDiasAtraso") ? masked::display(QStringLiteral("0"), mask(kMaskDias))
                                             : countText(r, u"NDiasAtraso", kMaskDias);
    // Only "V" selects the due date; any other text selects the issue date, which columns() writes
    // as "E".
    v.penalizaVencimento = setup.dtPenasEmisVenc().trimmed().toUpper() == QLatin1String("V");
    v.penAutom = setup.penRecAut();

    // A Null Imprime counts as printing the place.
    v.imprimeLocal = r.isNull(u"Imprime") || setup.imprime();
    v.local = setup.local();
    // Only the first letter of the trimmed text counts, in capitals, so any text beginning with
    // "l" selects 'L'.
    const QChar header = firstLetter(setup.cabCorresp().trimmed());
    if (header == QLatin1Char('L') || header == QLatin1Char('C') || header == QLatin1Char('N'))
        v.cabCorresp = header;
    return v;
}

QStringList SettingsForm::managerNames(db::Database& db)
{
    QStringList names;
    // Ordering by length, then by code, puts numeric codes in numeric order, so "9" comes before
    // "10". columns() looks names up in the same order.
    db.forEach(QStringLiteral("SELECT Nome FROM TUtilizador ORDER BY LENGTH(CodUtilizador), CodUtilizador"), {},
               [&names](const db::Row& r) {
                   names << r.text(u"Nome");
                   return true;
               });
    return names;
}

int SettingsForm::validate(const SettingsValues& v)
{
    // The checks run in a fixed order and the first failing one is returned, so later checks may
    // assume earlier ones passed; the day checks below rely on diaEmissao being filled.
    if (v.fundoReserva == SettingsValues::ReserveFund::Percentagem && masked::isEmpty(v.frPerc))
        return txt::PercentagemDoFREDePreenchimento;
    if (v.avisoAgenda == QLatin1Char('G') && blank(v.gestor))
        return txt::GestorEDePreenchimentoObrigatorio;
    if (masked::isEmpty(v.diaEmissao) || masked::isEmpty(v.diasVenc) || blank(v.nomeDocDeb) || blank(v.mensOrc)
        || blank(v.mensFR) || blank(v.mensSeg))
        return txt::CamposDePreenchimentoObrigatorioNaoEstao;
    const std::int64_t dia = masked::number(v.diaEmissao);
    // The issue day must lie from 1 to 28, a day that every month has.
    if (dia < 1 || dia > 28)
        return txt::OCampoDiaEmissaoAvisoTem;
    // For monthly penalties, issue day plus days to due plus days of delay must stay within 28.
    // Day 20 with 5 and 5 gives 30 and is refused; day 10 with 8 and 10 gives 28 and passes.
    if (v.penasPec && v.tipoPenaliz == QLatin1Char('M')
        && dia + masked::number(v.diasVenc) + masked::number(v.nDiasAtraso) > 28)
        return txt::OptandoPorPenasPecuniariasCalculadasA;
    // What the save writes is read as the save reads it.
    std::vector<Reading<Money>> written;
    // Only boxes whose values columns() will write are read, so a rate whose option is unticked is
    // never parsed.
    if (v.fundoReserva == SettingsValues::ReserveFund::Percentagem)
        written.push_back(percentageBox(v.frPerc));
    if (v.jurosMora)
        written.push_back(rateBox(v.txJurosMora));
    if (v.jurosComp)
        written.push_back(rateBox(v.txJurosComp));
    const QChar kind = v.penasPec ? v.tipoPenaliz : QChar();
    if (kind == QLatin1Char('F'))
        written.push_back(validators::readAmount(v.pecValorFixo, kFixedValue));
    if (kind == QLatin1Char('A'))
        written.push_back(rateBox(v.pecTaxaAnual));
    if (kind == QLatin1Char('M'))
        for (const QString& month : v.pecTaxaMes)
            written.push_back(rateBox(month));
    // The first unreadable box in push order wins: the reserve-fund percentage, then the two
    // interest rates, then the penalty amounts, with months in order.
    for (const Reading<Money>& r : written)
        if (!r)
            return r.refusal();
    return 0;
}

std::vector<std::pair<QString, db::Value>> SettingsForm::columns(db::Database& db, const SettingsValues& v)
{
    std::vector<std::pair<QString, db::Value>> c;
    auto set = [&c](const char* column, db::Value value) { c.emplace_back(QString::fromLatin1(column), std::move(value)); };

    // A ReserveFund of None is written as "M", like Manual, and FRPerc is parsed only for a
    // percentage. The copy positions below are written plus one, so position 2 stores 3 and -1
    // (none) stores 0.
    const bool percentage = v.fundoReserva == SettingsValues::ReserveFund::Percentagem;
    set("FR", percentage ? QStringLiteral("P") : QStringLiteral("M"));
    set("FRPerc", percentage ? percentageBox(v.frPerc).value() : Money());
    set("DiaEmissao", masked::number(v.diaEmissao));
    set("DiasVenc", masked::number(v.diasVenc));
    set("NDiasAtraso", masked::number(v.nDiasAtraso));
    set("NomeDocDeb", v.nomeDocDeb.trimmed());
    set("DescricaoReceitas", v.descricaoReceitas.trimmed());
    set("DescricaoRecibos", v.descricaoRecibos.trimmed());
    set("MensOrc", v.mensOrc.trimmed());
    set("MensFR", v.mensFR.trimmed());
    set("MensSeg", v.mensSeg.trimmed());
    set("Local", v.local.trimmed());

    set("ConfIns", v.confIns);
    set("ConfAlt", v.confAlt);
    set("ConfElim", v.confElim);
    set("ConfImp", v.confImp);
    set("ConfCanc", v.confCanc);
    set("ConfExec", v.confExec);
    set("AgruparAviso", v.agruparAviso);
    set("MudaSinal", v.mudaSinal);
    set("PermiteRecibosNegativos", v.permiteRecibosNegativos);
    set("AlertaSeguro", v.alertaSeguro);
    set("AlertaContencioso", v.alertaContencioso);
    set("AlertaActas", v.alertaActas);
    set("SeqDtAviso", v.seqDtAviso);
    set("SeqDtRecibo", v.seqDtRecibo);
    set("ActDespMovConf", v.actDespMovConf);
    set("AbrirGaveta", v.abrirGaveta);
    set("writeLogs", v.writeLogs);

    set("NViasAvisos", v.viasAvisos + 1);
    set("NViasRecibos", v.viasRecibos + 1);
    set("NViasCreditos", v.viasCreditos + 1);

    set("AlinhaLogoEsq", v.cabecalhoDireita);
    set("IMPRIMEVALORDEBITO", v.imprimeValorDebito);
    set("Imprime", v.imprimeLocal);

    // Apart from 'A', every non-'G' value writes "N", and the manager code is cleared.
    if (v.avisoAgenda != QLatin1Char('G')) {
        // With no option selected nobody is reminded: "G" would need a manager.
        set("AvisoAgenda", v.avisoAgenda == QLatin1Char('A') ? QStringLiteral("A") : QStringLiteral("N"));
        set("CodGestorAviso", db::Value());
    } else {
        set("AvisoAgenda", QStringLiteral("G"));
        // The name is looked up in managerNames() order, so among users sharing a name the first
        // is stored; a name no longer found stores Null.
        const auto code = db.queryOne(QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ? "
                                                     "ORDER BY LENGTH(CodUtilizador), CodUtilizador"),
                                      {v.gestor});
        set("CodGestorAviso", code ? db::Value(code->text(u"CodUtilizador")) : db::Value());
    }

    set("CabCorresp", v.cabCorresp == QLatin1Char('L')   ? QStringLiteral("L")
                      : v.cabCorresp == QLatin1Char('C') ? QStringLiteral("C")
                                                         : QStringLiteral("N"));

    set("txJuroMora", v.jurosMora ? rateBox(v.txJurosMora).value() : Money());
    set("txJuroComp", v.jurosComp ? rateBox(v.txJurosComp).value() : Money());

    // Pecuniary penalties: only the amounts of the chosen kind are kept.
    const QChar kind = v.penasPec ? v.tipoPenaliz : QChar();
    // With the penalties unticked, kind is null, so TipoPenaliz is written empty and every penalty
    // amount takes Money().
    const bool fixed = kind == QLatin1Char('F');
    const bool annual = kind == QLatin1Char('A');
    const bool monthly = kind == QLatin1Char('M');
    set("TipoPenaliz", fixed ? QStringLiteral("F") : annual ? QStringLiteral("A") : monthly ? QStringLiteral("M") : QString());
    set("PenasPecVFixo", fixed ? validators::readAmount(v.pecValorFixo, kFixedValue).value() : Money());
    set("PenasPecAnual", annual ? rateBox(v.pecTaxaAnual).value() : Money());
    // Month columns get formatted names, so they bypass set(), which takes a C string.
    for (int m = 1; m <= 12; ++m)
        c.emplace_back(QStringLiteral("PenasPecMes%1").arg(m),
                       monthly ? rateBox(v.pecTaxaMes[std::size_t(m - 1)]).value() : Money());
    set("DtPenasEmisVenc", v.penalizaVencimento ? QStringLiteral("V") : QStringLiteral("E"));
    set("PenRecAut", v.penAutom);

    set("ContabilisticoBancario", v.contabilisticoBancario);
    // Uses the same column names load() reads, so position i round-trips through the same pair of
    // flags.
    for (int i = 0; i < 6; ++i) {
        c.emplace_back(QStringLiteral("R") + kPostingForms[i], v.lancaRecebimentos[std::size_t(i)]);
        c.emplace_back(QStringLiteral("D") + kPostingForms[i], v.lancaPagamentos[std::size_t(i)]);
    }
    set("EntidadeUnicre", v.entidadeUnicre.trimmed());
    set("RodapeDocumentos", v.rodape);
    set("Impressora", v.impressora);
    return c;
}

records::Refusal SettingsForm::save(Session& session, const SettingsValues& v)
{
    // The rights check runs before the transaction opens, so a refused user causes no database
    // work.
    if (const records::Refusal r = rights::refusalWithout(session, QStringLiteral("Parametros"), rights::Right::Alterar))
        return r;
    db::Database& db = session.db();
    // The manager lookup inside columns() runs within this transaction, together with the write.
    db::Transaction tx(db);
    // The user to remind held as he is named (core/Relations.h): one deleted
    // since the name was looked up is stored as none, and his deletion or
    // new code waits for this save and then finds him named.
    db::Columns values = columns(db, v);
    records::holdNamedColumns(db, QStringLiteral("TSetup"), values);
    SetupRow::write(db, values);
    tx.commit();
    return {};
}

std::optional<SettingsValues::ReserveFund> SettingsForm::reserveFundOfText(const QString& text, int languageOffset)
{
    if (text.isEmpty())
        return SettingsValues::ReserveFund::None;
    // Texts are compared exactly with the current language's captions, so a different case or
    // extra spaces give nullopt.
    if (text == texto(txt::Percentagem, languageOffset))
        return SettingsValues::ReserveFund::Percentagem;
    if (text == texto(txt::Manual, languageOffset))
        return SettingsValues::ReserveFund::Manual;
    return std::nullopt;
}

std::optional<QString> SettingsForm::fixedValueOnLeave(const QString& text)
{
    QString t = text;
    // leaveAmount may rewrite t in place; a nonzero return refuses the text.
    if (validators::leaveAmount(t, kFixedValue) != 0)
        return std::nullopt;
    return t;
}

QString SettingsForm::designationsWarning(int languageOffset)
{
    QStringList lines;
    // Joined one text per line, in this order.
    for (int id : {txt::OLumiroNaoEUmSoftware, txt::NotaDeDebito, txt::NotaDeCredito, txt::Fatura, txt::FaturaRecibo,
                   txt::VendaADinheiro, txt::CasoPretendaUmSoftwareDeFaturacao})
        lines << texto(id, languageOffset);
    return lines.join(QLatin1Char('\n'));
}

QStringList SettingsForm::paymentForms(int languageOffset)
{
    QStringList forms;
    // Same order as kPostingForms, so one list position indexes both flag arrays.
    for (int id : {txt::Numerario, txt::Cheque, txt::Transferencia, txt::MultibancoCTT, txt::DebitoDirecto, txt::Outra})
        forms << texto(id, languageOffset);
    return forms;
}

} // namespace lumiro::shell
