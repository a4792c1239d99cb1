/*
 * Generates one synthetic condominium into the database: zones and fractions with their per-mille,
 * owners and tenants, a bank account, yearly budgets and monthly charge runs, notices, receipts
 * and credit notes, expenses and revenues split over zones, bank movements, and the document
 * counters. write() runs the steps in a fixed order. writeStructure sets the codes, fractions,
 * zones, suppliers and account that every later step reads. writeBudgetsAndRuns fills notices_ and
 * processings_, and writeReceipts marks notices paid before writeNotices writes their debit.
 * Movements and their document links are buffered in shared batches, filled from receipts and
 * expenses, and written at the end.
 */
#include "CondominiumWriter.h"

#include "Names.h"

#include <algorithm>

namespace lumiro::bench {

namespace {

const char* const kMonthNames[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                   "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
const char* const kBanks[] = {"Caixa Geral de Depósitos", "Millennium BCP", "Novo Banco", "Santander Totta",
                              "BPI", "Montepio", "Crédito Agrícola"};
const char* const kFloors[] = {"R/C", "1º", "2º", "3º", "4º", "5º", "6º", "7º", "8º", "9º"};

// Heading indices of the list in Names.cpp.
enum Heading {
    Limpeza = 0, Electricidade = 1, Agua = 2, Elevadores = 3, Seguro = 4, Honorarios = 5, Jardinagem = 6,
    Desinfestacao = 7, Extintores = 8, Reparacoes = 9, Pintura = 10, Canalizacao = 11, Portoes = 12,
    MaterialLimpeza = 13, InspeccaoElevadores = 14, DespesasBancarias = 15, Correspondencia = 16,
    Publicidade = 17, Juros = 18,
};
const int kOccasional[] = {Jardinagem, Desinfestacao, Reparacoes, Canalizacao, Portoes, MaterialLimpeza, Correspondencia};

// How an owner pays: every month, every second or third month, late, or late
// and then not at all.
enum Behaviour { Monthly, Bimonthly, Quarterly, Late, Debtor };

namespace FILE_LOCAL {
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace FILE_LOCAL

QString rightJustified(const QString& code)
{
    // Codes are padded on the left to four characters, e.g. "AB" becomes "  AB".
    return code.rightJustified(4, QLatin1Char(' '));
}

// Fraction codes A..Z, AA, AB...
QString fractionCode(int i)
{
    QString c;
    // From 26 on a leading letter is added: 0 gives "A", 25 gives "Z", 26 gives "AA", 27 gives
    // "AB", and 99 gives "CV".
    if (i >= 26)
        c += QChar(u'A' + i / 26 - 1);
    c += QChar(u'A' + i % 26);
    return rightJustified(c);
}

Money cents(std::int64_t c) { return Money::fromCents(c); }

// Payment forms and the abbreviation used in bank movement texts.
struct Form { const char* letter; const char* abbreviation; bool bank; };
// Letter stored on the receipt, abbreviation used in the movement text, and whether the form goes
// through the bank; only forms with the flag set produce a bank movement.
const Form kReceiptForms[] = {{"D", "N", false}, {"C", "Ch", true}, {"T", "T", true}, {"L", "MB", true}, {"S", "DD", true}};

const Form& receiptForm(Random& r)
{
    const auto p = r.between(0, 99);
    // The draw is split at 30, 45, 80 and 92, picking the forms in the order of the table.
    return kReceiptForms[p < 30 ? 0 : p < 45 ? 1 : p < 80 ? 2 : p < 92 ? 3 : 4];
}

} // namespace

int CondominiumWriter::months() const
{
    // Inclusive count of months from first to last: January of one year to December nine years
    // later gives 9 * 12 + 12 - 1 + 1 = 120.
    return (history_.last.year() - history_.first.year()) * 12 + history_.last.month() - history_.first.month() + 1;
}

void CondominiumWriter::write(int index)
{
    // The movement batches are made anew for each condominium. movement() fills them from both
    // receipts and expenses, and they are flushed only after both have run.
    movimentos_ = std::make_unique<BatchInsert>(db_, QStringLiteral("contas.TMovimentos"),
                                                QStringList{"nid", "nidConta", "DataMov", "DataValor", "Valor", "Descricao"});
    movDocs_ = std::make_unique<BatchInsert>(db_, QStringLiteral("contas.TMovimentosDocumentos"),
                                             QStringList{"NID", "NIDMovimento", "NidDocumento", "TipoDoc"});
    payers_ = std::make_unique<BatchInsert>(db_, QStringLiteral("TPagador"),
                                            QStringList{"CodPagador", "Nome", "FormaTratamento", "NContribuinte", "Morada",
                                                        "Telefones", "Email", "NIB", "Referencia", "LMMaisEmail",
                                                        "LMMaisCarta"});
    writeStructure(index);
    payers_->flush();
    writeBudgetsAndRuns();
    // Must run before writeNotices: it sets each notice's paid flag, and writeNotices uses that
    // flag for the debit.
    writeReceipts();
    writeNotices();
    writeExpenses();
    writeCounters();
    movimentos_->flush();
    movDocs_->flush();
    // The movement count is taken from the batch's total only after its last flush, so it includes
    // the tail.
    counts_.movements += movimentos_->rowsWritten();
}

std::int64_t CondominiumWriter::newPayer(QString* name)
{
    bool female = false;
    // The key is one past the last payer key handed out, and it is also written as the payer's
    // reference.
    const std::int64_t key = ++keys_.pagador;
    *name = names::person(r_, &female);
    const bool email = r_.percent(60);
    // Payers with an email get the email flag set and the letter flag cleared; payers without one
    // get the opposite.
    payers_->add({key, *name, names::formOfAddress(r_, female), names::taxNumber(r_, r_.percent(80) ? 2 : 1),
               names::address(r_), names::phone(r_), email ? db::Value(names::email(*name, r_)) : db::Value(),
               r_.percent(50) ? db::Value(names::nib(r_)) : db::Value(), QString::number(key), email, !email});
    ++counts_.payers;
    return key;
}

void CondominiumWriter::writeStructure(int index)
{
    // The condominium code is the index plus one, zero-padded to four digits: index 0 gives
    // "0001".
    code_ = QStringLiteral("%1").arg(index + 1, 4, 10, QLatin1Char('0'));
    QString postal;
    const QString street = names::street(r_);
    const QString town = names::town(r_, &postal);
    const auto number = r_.between(1, 400);
    name_ = QStringLiteral("Condomínio %1, %2").arg(street).arg(number);
    hasLift_ = r_.percent(65);
    rentsAdvertising_ = r_.percent(20);

    // Zones and the fractions in them.
    // One condominium in twenty, from the second on, is a large building of
    // 100 fractions in four zones; the others have 30 fractions.
    const bool large = index % 20 == 1;
    const auto p = r_.between(0, 99);
    // Smaller buildings draw their zone count from thresholds 40, 70 and 90 on the draw, giving
    // one to four zones.
    const int nZones = large ? 4 : p < 40 ? 1 : p < 70 ? 2 : p < 90 ? 3 : 4;
    static const char* const kZoneNames[] = {"Habitação", "Comércio", "Garagens", "Arrecadações"};
    const int nFractions = large ? 100 : 30;
    std::vector<std::int64_t> weights;
    fractions_.clear();
    for (int i = 0; i < nFractions; ++i) {
        Fraction f;
        f.code = fractionCode(i);
        // Fractions fill the zones in contiguous blocks: with 100 fractions in 4 zones, 0–24 are
        // zone 0, 25–49 zone 1, and so on.
        f.zone = i * nZones / nFractions;
        // Zone 1 draws the widest weights and zones 2 and 3 the smallest; the weights only set
        // each fraction's share of the 1000 per mille.
        weights.push_back(f.zone == 0 ? r_.between(25, 45) : f.zone == 1 ? r_.between(30, 80) : r_.between(5, 15));
        const auto b = r_.between(0, 99);
        f.behaviour = b < 20 ? Monthly : b < 45 ? Bimonthly : b < 80 ? Quarterly : b < 92 ? Late : Debtor;
        // A debtor stops paying 3 to 18 months before the end of the history; everyone else keeps
        // months() and never reaches it.
        f.stopsPaying = f.behaviour == Debtor ? months() - int(r_.between(3, 18)) : months();
        fractions_.push_back(f);
    }
    // Per-mille values with three decimals that add up to exactly 1000.
    std::int64_t total = 0;
    for (auto w : weights)
        total += w;
    std::int64_t given = 0;
    for (int i = 0; i < nFractions; ++i) {
        // Each share is the weight's part of 10000000 raw, with the last raw digit dropped so
        // three decimals remain. For weight 1 of total 3, 3333333 becomes 3333330. The last
        // fraction takes what is left, so the total is exact.
        std::int64_t raw = i + 1 < nFractions ? mulDivRoundHalfAway(weights[std::size_t(i)], 10000000, total) / 10 * 10
                                              : 10000000 - given;
        given += raw;
        fractions_[std::size_t(i)].permilagem = Money::fromRaw(raw);
    }

    BatchInsert zonas(db_, QStringLiteral("TZona"),
                      {"CodZona", "CodCondominio", "Nome", "NFraccoes", "Permilagem", "SaldoInicial", "SaldoInicialFR",
                       "PermilagemAux1", "PermilagemAux2"});
    // A zone's per mille is the sum of its fractions'. splitOverZones later splits every document
    // by these sums.
    zones_.assign(std::size_t(nZones), Zone{});
    for (int z = 0; z < nZones; ++z) {
        Zone& zone = zones_[std::size_t(z)];
        zone.code = ++keys_.zona;
        int count = 0;
        for (const Fraction& f : fractions_)
            if (f.zone == z) {
                zone.permilagem += f.permilagem;
                ++count;
            }
        // A single zone is named "Geral"; otherwise the name comes from the zone's index.
        zonas.add({zone.code, code_, nZones == 1 ? FILE_LOCAL::u("Geral") : FILE_LOCAL::u(kZoneNames[z]), count, zone.permilagem, Money(),
                   Money(), Money(), Money()});
    }
    zonas.flush();
    counts_.zones += nZones;

    // Owners (some own several fractions) and tenants.
    BatchInsert fraccoes(db_, QStringLiteral("TFraccao"),
                         {"CodFraccao", "CodCondominio", "Nome", "CodZona", "CodProprietario", "CodInquilino",
                          "Permilagem", "Area", "NVotos", "ActualOrc", "ActualFR", "ActualSeg", "PagaSegColect", "NActas",
                          "CodEstadoContenc"});
    int shop = 0, garage = 0;
    for (int i = 0; i < nFractions; ++i) {
        Fraction& f = fractions_[std::size_t(i)];
        // The first fraction always gets a new owner; a later one may reuse an earlier fraction's
        // owner, so some payers own several fractions.
        if (i > 0 && r_.percent(12)) {
            const Fraction& other = fractions_[std::size_t(r_.between(0, i - 1))];
            f.owner = other.owner;
            f.ownerName = other.ownerName;
        } else {
            f.owner = newPayer(&f.ownerName);
        }
        QString tenantName;
        const db::Value tenant = r_.percent(20) ? db::Value(newPayer(&tenantName)) : db::Value();
        QString name;
        // The floor comes from i / 3, capped at the last floor, and the side cycles over three
        // names: i = 7 gives "2º Dto.".
        if (f.zone == 0)
            name = FILE_LOCAL::u(kFloors[std::min<std::size_t>(std::size_t(i / 3), std::size(kFloors) - 1)]) + FILE_LOCAL::u(i % 3 == 0 ? " Esq." : i % 3 == 1 ? " Dto." : " Frt.");
        else if (f.zone == 1)
            name = QStringLiteral("Loja %1").arg(++shop);
        else
            name = QStringLiteral("Garagem %1").arg(++garage);
        // The vote count is the whole part of the fraction's per mille.
        fraccoes.add({f.code, code_, name, zones_[std::size_t(f.zone)].code, f.owner, tenant, f.permilagem,
                      Money::fromUnits(r_.between(12, 160)), int(f.permilagem.wholeUnits()), "A", "A", "A", true, 0, 0});
    }
    fraccoes.flush();
    counts_.fractions += nFractions;

    // Every fortieth condominium (index 39, 79, ...) is written with state "3" instead of "2".
    const bool active = index % 40 != 39;
    BatchInsert condominio(db_, QStringLiteral("TCondominio"),
                           {"CodCondominio", "Nome", "Morada", "NContribuinte", "Estado", "Exercicio", "PagOrcamento",
                            "PagFR", "FR", "FRPerc", "DiaEmisAviso", "DiaVenc", "DtAdmissao", "CodGestor", "txJuroMora",
                            "txJuroComp", "TipoPenaliz", "NDiasAtraso", "DtPenasEmisVenc", "NZonas", "NFraccoes",
                            "Permilagem", "FormatoPS2"});
    condominio.add({code_, name_, QStringLiteral("%1, nº %2, %3 %4").arg(street).arg(number).arg(postal, town),
                    names::taxNumber(r_, 9), active ? "2" : "3", history_.last.year(), 1, 1, "P",
                    Money::fromUnits(10), 1, 8, history_.first,
                    shared_.managers.at(int(r_.between(0, shared_.managers.size() - 1))), Money::fromUnits(4), Money(),
                    "", 30, "V", nZones, nFractions, Money::fromUnits(1000), true});
    condominio.flush();
    ++counts_.condominiums;

    // The bank account of the condominium.
    account_ = ++keys_.conta;
    BatchInsert conta(db_, QStringLiteral("contas.TConta"),
                      {"CodConta", "Banco", "Conta", "CodTipoConta", "NIB", "DtAbertura", "Titular", "Agencia"});
    // The account number is the draw zero-padded to thirteen digits.
    conta.add({account_, FILE_LOCAL::u(r_.pick(kBanks)), QStringLiteral("%1").arg(r_.between(0, 9999999999999LL), 13, 10, QLatin1Char('0')),
               1, names::nib(r_), history_.first, name_.left(30), town});
    conta.flush();
    BatchInsert link(db_, QStringLiteral("TContaCondom"), {"CodContaCondom", "CodCondominio", "CodConta", "ContaPrincipal"});
    link.add({++keys_.contaCondom, code_, account_, true});
    link.flush();

    // The usual supplier and monthly amount of each heading.
    int nHeadings = 0;
    const names::Heading* headings = names::headings(&nHeadings);
    suppliers_.assign(std::size_t(nHeadings), 0);
    bases_.assign(std::size_t(nHeadings), Money());
    for (int h = 0; h < nHeadings; ++h) {
        const auto& candidates = shared_.suppliersByHeading[std::size_t(h)];
        // A heading with no candidate supplier keeps 0. Its documents then get a null supplier and
        // use the heading's name in the movement text.
        if (!candidates.empty())
            suppliers_[std::size_t(h)] = candidates[std::size_t(r_.between(0, std::int64_t(candidates.size()) - 1))];
        // The heading's monthly base is drawn in cents between its minimum and maximum in euros.
        bases_[std::size_t(h)] = cents(r_.between(headings[h].minEuros * 100, headings[h].maxEuros * 100));
    }
    // Drawn above all the same, so that the rest of the condominium does not change.
    if (shared_.firmCleaner != 0 && index % 4 == 3)
        suppliers_[std::size_t(Limpeza)] = shared_.firmCleaner;
}

// Yearly budgets, monthly charge runs and their notices (written once the
// payments are known). Each budget bills its zones every month, the reserve
// fund with the budget in one quota. The condominiums are in the exercise of
// the history's last year, every month of it billed; the next exercise's
// budget is ready and launched into the fractions' quotas, none of its
// months billed yet (the firm moves to it when it bills January).
void CondominiumWriter::writeBudgetsAndRuns()
{
    BatchInsert orcamentos(db_, QStringLiteral("TOrcamento"),
                           {"CodOrcamento", "CodCondominio", "Periodo", "DtInicio", "DtFim", "ValProp", "ValEquit",
                            "ValFRProp", "ValFREquit", "ValLancado"});
    BatchInsert orcZonas(db_, QStringLiteral("TOrcZona"), {"CodOrcamento", "CodZona", "MesesOrc", "MesesFR"});
    // Writes one budget for the year and one zone row per zone, each with a twelve-character month
    // string. Returns the budget key that the year's charge runs carry.
    auto budget = [&](int year, Money annual, Money fr) {
        const std::int64_t key = ++keys_.orcamento;
        orcamentos.add({key, code_, QString::number(year), QDate(year, 1, 1), QDate(year, 12, 31), annual, Money(), fr,
                        Money(), true});
        for (const Zone& z : zones_)
            orcZonas.add({key, z.code, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("NNNNNNNNNNNN")});
        return key;
    };
    BatchInsert runs(db_, QStringLiteral("TProcessamento"),
                     {"CodProcessamento", "CodCondominio", "TipoProc", "Descricao", "Data", "DataVenc", "Mes", "Ano",
                      "Exercicio", "NProc", "Valor", "PluriAnual"});
    notices_.clear();
    processings_.clear();
    Money annual = Money::fromUnits(r_.between(12000, 60000));
    Money fr;
    std::int64_t orcamento = 0;
    std::vector<Money> quotas(fractions_.size());
    for (int m = 0; m < months(); ++m) {
        const QDate start = monthStart(m);
        const int year = start.year();
        if (start.month() == 1) {
            if (m > 0)
                annual = (annual * Money::fromRaw(10000 + r_.between(0, 400))).roundHalfAway(0);
            // The reserve fund is the budget times raw 1000, rounded to cents.
            fr = (annual * Money::fromRaw(1000)).roundHalfAway(2);
            orcamento = budget(year, annual, fr);
            // Budget and reserve fund over twelve months, by per-mille.
            for (std::size_t f = 0; f < fractions_.size(); ++f)
                quotas[f] = Money::fromRaw(mulDivRoundHalfAway((annual + fr).raw(), fractions_[f].permilagem.raw(),
                                                               12 * 1000 * Money::Scale))
                                .roundHalfAway(2);
        }
        // The run's value is the sum of the rounded quotas, which can differ by cents from a
        // twelfth of the year.
        Money total;
        for (const Money& q : quotas)
            total += q;
        const std::int64_t run = ++keys_.processamento;
        processings_.push_back(run);
        const QDate due = start.addDays(7);
        runs.add({run, code_, "O", QStringLiteral("Quotas de %1 de %2").arg(FILE_LOCAL::u(kMonthNames[start.month() - 1])).arg(year),
                  start, due, start.month(), year, QString::number(year), orcamento, total, false});
        // One notice per fraction per month. It keeps the month's index in the history (not the
        // calendar month), its due date and its quota, and is marked paid later.
        for (std::size_t f = 0; f < fractions_.size(); ++f)
            notices_.push_back({++keys_.aviso, int(f), m, due, quotas[f]});
    }
    // The open exercise keeps the last year's amounts; its yearly quotas are
    // twelve of the last monthly ones.
    budget(history_.last.year() + 1, annual, fr);
    orcamentos.flush();
    orcZonas.flush();
    runs.flush();
    counts_.processings += months();
    // Each fraction's yearly quota is twelve of its last monthly ones, which matches the open
    // exercise's budget written just above.
    for (std::size_t f = 0; f < fractions_.size(); ++f)
        db_.exec(QStringLiteral("UPDATE TFraccao SET QuotaOrc = ?, QuotaFR = ?, PercOrc_Prop = ?, PercFr_Prop = ? "
                                "WHERE CodCondominio = ? AND CodFraccao = ?"),
                 {quotas[f] * 12, Money(), Money::fromUnits(100), Money::fromUnits(100), code_, fractions_[f].code});
}

void CondominiumWriter::writeReceipts()
{
    struct Payment {
        QDate date;
        int fraction;
        std::vector<std::size_t> notices;
    };
    std::vector<Payment> payments;
    std::vector<std::vector<std::size_t>> open(fractions_.size());
    for (std::size_t n = 0; n < notices_.size(); ++n) {
        const Notice& notice = notices_[n];
        const Fraction& f = fractions_[std::size_t(notice.fraction)];
        auto& pending = open[std::size_t(notice.fraction)];
        // Unpaid notices pile up per fraction, and a payment takes all of them. A quarterly payer,
        // who pays when the index modulo 3 is 2, settles indices 0, 1 and 2 on one receipt.
        pending.push_back(n);
        bool pay = false;
        QDate date = notice.due;
        switch (f.behaviour) {
        case Monthly: pay = true; date = date.addDays(r_.between(-6, 12)); break;
        case Bimonthly: pay = notice.month % 2 == 1; date = date.addDays(r_.between(-3, 10)); break;
        case Quarterly: pay = notice.month % 3 == 2; date = date.addDays(r_.between(-3, 15)); break;
        // Late payers and debtors pay a notice only sometimes, 10 to 40 days late, and debtors
        // never once past stopsPaying.
        default: pay = notice.month < f.stopsPaying && r_.percent(30); date = date.addDays(r_.between(10, 40)); break;
        }
        // A payment dated after the end of the history is dropped: its notices stay open and wait
        // for a later payment.
        if (pay && date <= history_.last) {
            payments.push_back({date, notice.fraction, pending});
            for (std::size_t p : pending)
                notices_[p].paid = true;
            pending.clear();
        }
    }
    // Receipt keys and numbers are given in date order; payments on the same day keep the order in
    // which they were generated.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment& a, const Payment& b) { return a.date < b.date; });

    BatchInsert recibos(db_, QStringLiteral("TRecibo"),
                        {"CodRecibo", "NRecibo", "CodCondominio", "CodPagador", "Data", "TipoDoc", "Banco", "NDocumento",
                         "Valor", "TipoPagador"});
    BatchInsert linhas(db_, QStringLiteral("TLinhasRecibo"), {"CodRecibo", "CodDoc", "TipoDoc", "Valor"});
    BatchInsert creditos(db_, QStringLiteral("TCredito"),
                         {"CodCredito", "NCredito", "CodCondominio", "CodFraccao", "CodPagador", "NRecibo", "Data",
                          "Valor", "Credito", "TipoDoc", "Descricao"});
    for (const Payment& p : payments) {
        const Fraction& f = fractions_[std::size_t(p.fraction)];
        const std::int64_t key = ++keys_.recibo;
        const std::int64_t number = ++nRecibo_;
        const Form& form = receiptForm(r_);
        Money total;
        for (std::size_t n : p.notices) {
            linhas.add({key, notices_[n].key, "A", notices_[n].valor});
            total += notices_[n].valor;
        }
        counts_.receiptLines += std::int64_t(p.notices.size());
        const bool cheque = QLatin1String(form.letter) == QLatin1String("C");
        // The receipt is always in the owner's name. Bank name and document number are filled only
        // for cheques.
        recibos.add({key, number, code_, f.owner, p.date, form.letter,
                     cheque ? db::Value(FILE_LOCAL::u(r_.pick(kBanks)).left(40)) : db::Value(),
                     cheque ? db::Value(QString::number(r_.between(10000000, 99999999))) : db::Value(), total, "P"});
        Money paid = total;
        // The extra amount becomes a credit note with the same receipt number and date. It is
        // added to the bank movement but not to the receipt's value.
        if (r_.percent(3)) {
            // Paid more than was due: the rest becomes a credit note.
            const Money extra = cents(r_.between(500, 5000));
            paid += extra;
            creditos.add({++keys_.credito, ++nCredito_, code_, f.code, f.owner, number, p.date, extra, extra,
                          form.letter, FILE_LOCAL::u("Adiantamento")});
            ++counts_.credits;
        }
        // Only bank forms produce a movement; cash receipts leave the account untouched.
        if (form.bank)
            movement(p.date, paid, QStringLiteral("Rec. %1 %2 - %3").arg(number).arg(FILE_LOCAL::u(form.abbreviation), f.ownerName.left(30)),
                     key, "R");
    }
    recibos.flush();
    linhas.flush();
    creditos.flush();
    counts_.receipts += std::int64_t(payments.size());
}

void CondominiumWriter::writeNotices()
{
    BatchInsert avisos(db_, QStringLiteral("TAviso"),
                       {"CodAviso", "NAviso", "CodCondominio", "CodFraccao", "CodZona", "CodPagador", "CodProc",
                        "TipoProc", "DtEmissao", "DtVencimento", "Mes", "Ano", "Valor", "Debito", "Descricao"});
    for (const Notice& n : notices_) {
        const Fraction& f = fractions_[std::size_t(n.fraction)];
        const QDate start = monthStart(n.month);
        // A paid notice has a zero debit and an open one is owed in full, which relies on
        // writeReceipts having run first.
        avisos.add({n.key, ++nAviso_, code_, f.code, zones_[std::size_t(f.zone)].code, f.owner,
                    processings_[std::size_t(n.month)], "O", start, n.due,
                    QString::number(start.month()), QString::number(start.year()),
                    n.valor, n.paid ? Money() : n.valor,
                    QStringLiteral("Quota de %1 de %2").arg(FILE_LOCAL::u(kMonthNames[start.month() - 1])).arg(start.year())});
    }
    avisos.flush();
    counts_.notices += std::int64_t(notices_.size());
}

std::vector<Money> CondominiumWriter::splitOverZones(Money total) const
{
    std::vector<Money> shares;
    Money given;
    for (std::size_t z = 0; z < zones_.size(); ++z) {
        // Every zone but the last gets total × zone per mille / 1000, rounded to cents, and the
        // last takes the remainder, so the shares always add up to the total. 100.00 over 333.333,
        // 333.333 and 333.334 gives 33.33, 33.33 and 33.34.
        const Money share = z + 1 < zones_.size()
                                ? Money::fromRaw(mulDivRoundHalfAway(total.raw(), zones_[z].permilagem.raw(),
                                                                     1000 * Money::Scale)).roundHalfAway(2)
                                : total - given;
        given += share;
        shares.push_back(share);
    }
    return shares;
}

void CondominiumWriter::writeExpenses()
{
    int nHeadings = 0;
    const names::Heading* headings = names::headings(&nHeadings);
    BatchInsert despesas(db_, QStringLiteral("TDespesa"),
                         {"CodDespesa", "CodCondominio", "E", "NDespesa", "NReceita", "Exercicio", "CodRubrica",
                          "CodFornecedor", "CodProc", "TipoProc", "DtDesp", "DtVenc", "DtPag", "Valor", "NDocumento",
                          "FormPagam", "CodContaBancaria", "NDocPagam", "NidMovimento", "Descricao", "IRS",
                          "Orcamentada"});
    BatchInsert linhas(db_, QStringLiteral("TLinhasDespesa"), {"CodDespesa", "CodZona", "Valor"});

    auto document = [&](int m, int h, bool revenue) {
        const QDate start = monthStart(m);
        const std::int64_t key = ++keys_.despesa;
        const std::int64_t supplier = suppliers_[std::size_t(h)];
        const Money base = bases_[std::size_t(h)];
        // The amount is the heading's base times a factor of raw 9000 to 11000, rounded to cents.
        const Money valor = (base * Money::fromRaw(9000 + r_.between(0, 2000))).roundHalfAway(2);
        const QDate date = start.addDays(r_.between(0, start.daysInMonth() - 1));
        // A revenue is paid on its date; an expense is paid 0 to 40 days later. A payment that
        // would fall after the history's end stays unpaid, with no movement.
        QDate paidOn = revenue ? date : date.addDays(r_.between(0, 40));
        if (paidOn > history_.last)
            paidOn = QDate();
        // Revenues always use form "T". For expenses, two draws pick "T", then "S", then "C".
        const char* form = revenue ? "T" : r_.percent(60) ? "T" : r_.percent(60) ? "S" : "C";
        std::int64_t moved = 0;
        const QString who = supplier ? shared_.supplierName.value(supplier) : FILE_LOCAL::u(headings[h].nome);
        const std::int64_t number = revenue ? ++nReceita_ : ++nDespesa_;
        if (paidOn.isValid())
            moved = movement(paidOn, revenue ? valor : -valor,
                             QStringLiteral("%1 %2 - %3").arg(revenue ? FILE_LOCAL::u("Rec.") : FILE_LOCAL::u("Desp.")).arg(number).arg(who.left(30)),
                             key, revenue ? "RE" : "D");
        // Revenues take the revenue counter, leave NDespesa at 0 and link to no charge run;
        // expenses link to the month's run. The IRS flag is set only for advertising revenue;
        // every expense is marked as budgeted.
        despesas.add({key, code_, revenue, revenue ? 0 : number, revenue ? number : 0, QString::number(start.year()),
                      shared_.headingCodes[std::size_t(h)], supplier ? db::Value(supplier) : db::Value(),
                      revenue ? 0 : processings_[std::size_t(m)], "O", date, date.addDays(30), paidOn, valor,
                      QStringLiteral("FT %1/%2").arg(start.year()).arg(r_.between(1, 99999)), form, account_,
                      QLatin1String(form) == QLatin1String("C") ? db::Value(QString::number(r_.between(1000000, 9999999)))
                                                                 : db::Value(),
                      moved ? db::Value(moved) : db::Value(),
                      QStringLiteral("%1 - %2 %3").arg(FILE_LOCAL::u(headings[h].nome), FILE_LOCAL::u(kMonthNames[start.month() - 1])).arg(start.year()),
                      revenue && h == Publicidade, !revenue});
        const std::vector<Money> shares = splitOverZones(valor);
        for (std::size_t z = 0; z < zones_.size(); ++z)
            linhas.add({key, zones_[z].code, shares[z]});
        counts_.expenseLines += std::int64_t(zones_.size());
        ++counts_.expenses;
    };

    for (int m = 0; m < months(); ++m) {
        const int month = monthStart(m).month();
        // Monthly headings come every month, and the lift only with a lift. Bank charges come in
        // calendar months 3, 6, 9 and 12, insurance in January, extinguishers in March and the
        // lift inspection in June. An occasional heading and painting are drawn at random.
        // December brings the interest revenue, and the advertising revenue too where it is
        // rented.
        for (int h : {Limpeza, Electricidade, Agua, Honorarios})
            document(m, h, false);
        if (hasLift_)
            document(m, Elevadores, false);
        if (month % 3 == 0)
            document(m, DespesasBancarias, false);
        if (month == 1)
            document(m, Seguro, false);
        if (month == 3)
            document(m, Extintores, false);
        if (month == 6 && hasLift_)
            document(m, InspeccaoElevadores, false);
        if (r_.percent(35))
            document(m, r_.pick(kOccasional), false);
        if (r_.percent(1))
            document(m, Pintura, false);
        if (month == 12) {
            if (rentsAdvertising_)
                document(m, Publicidade, true);
            document(m, Juros, true);
        }
    }
    despesas.flush();
    linhas.flush();
}

std::int64_t CondominiumWriter::movement(const QDate& date, Money valor, const QString& text, std::int64_t document,
                                         const char* kind)
{
    const std::int64_t key = ++keys_.movimento;
    // Every movement goes to the condominium's account, with a value date 0 to 2 days after its
    // date.
    movimentos_->add({key, account_, date, date.addDays(r_.between(0, 2)), valor, text});
    // Links the movement to its receipt or document, tagged with the kind ("R", "RE" or "D"). The
    // returned key is stored on the expense row.
    movDocs_->add({++keys_.movDoc, key, document, kind});
    return key;
}

void CondominiumWriter::writeCounters()
{
    // Stores the last number given for each document kind of this condominium.
    db_.exec(QStringLiteral("INSERT INTO TContador (CodCondominio, NAviso, NRecibo, NCredito, NDespesa, NReceita) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {code_, nAviso_, nRecibo_, nCredito_, nDespesa_, nReceita_});
}

} // namespace lumiro::bench
