/*
 * Builds every widget of the condominium record: a header row with code, name, year and state,
 * then a tab widget whose twelve pages are added in a fixed order, so each page's index matches
 * the Tab constants used at the end of build. The grids, toolbars and boxes are public members
 * that the tab classes, such as BankTab, fill and command. bindBoxes, run last in build, pairs the
 * entry boxes with members of CondominiumForm and its nested PenaltyForm, so a form can be written
 * into the widgets and read back. updateVisibility shows only the rate and value boxes that the
 * current checks and choices call for. entryControls and billingControls hand out fixed groups of
 * these widgets.
 */
#include "CondominiumControls.h"

#include "condominiums/CondominiumRecord.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

using lumiro::ui::DataGrid;
using lumiro::ui::MaskedBox;
using lumiro::ui::named;
using lumiro::ui::shownBox;
using lumiro::ui::textBox;

namespace {

// Shorthand for a DataGrid column: caption, width, alignment (left and vertically centred by
// default) and an optional sample text passed to the grid with the column. Width 0 is used for
// each grid's uncaptioned first column and for trailing code columns such as the link code in
// "bancos".
DataGrid::Column col(const QString& caption, int width, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter,
                     const QString& fits = {})
{
    return {caption, width, a, fits};
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

void CondominiumControls::build(QWidget* owner, const Session& s)
{
    // t turns a text identifier into the session's text, so every caption below follows the
    // session's language.
    const auto t = [&s](int id) { return s.text(id); };

    // Header
    header = new QWidget(owner);
    auto* hl = new QGridLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    codigo = textBox(header, "txtCodigo", 4);
    lumiro::ui::filtraCodigo(codigo, s.languageOffset);
    nome = textBox(header, "txtNome", 50);
    lumiro::ui::filtraTexto(nome);
    exercicio = named(new MaskedBox(kMaskExercicio, header), "mkbExercicio");
    estado = named(new QComboBox(header), "cmbEstado");
    // The order of these items fixes the indices that the bound estado choice reads and writes: 0
    // under construction, 1 active, 2 inactive.
    estado->addItems({t(txt::EmConstrucao), t(txt::Activo), t(txt::Inactivo)});
    hl->addWidget(named(new QLabel(t(txt::Codigo_10403), header), "lblCodigo"), 0, 0);
    hl->addWidget(codigo, 0, 1);
    hl->addWidget(new QLabel(t(txt::Nome), header), 0, 2);
    hl->addWidget(nome, 0, 3);
    hl->addWidget(new QLabel(t(txt::Exercicio), header), 0, 4);
    hl->addWidget(exercicio, 0, 5);
    hl->addWidget(new QLabel(t(txt::Estado), header), 0, 6);
    hl->addWidget(estado, 0, 7);
    hl->setColumnStretch(3, 1);

    tabs = named(new QTabWidget(owner), "sstPasta");
    // Each call appends a page, so a page's index is the order of the calls; a caption of 0 gives
    // an empty title, used for the hidden page 1.
    const auto page = [&](int caption) {
        auto* w = new QWidget(tabs);
        tabs->addTab(w, caption ? t(caption) : QString());
        return w;
    };

    // 0 "Geral"
    {
        QWidget* p = page(txt::Geral);
        auto* l = new QGridLayout(p);
        morada = named(new QPlainTextEdit(p), "txtMorada");
        morada->setMaximumHeight(60);
        latitude = textBox(p, "txtLatitude", 50);
        longitude = textBox(p, "txtlongitude", 50);
        mapa = named(new QPushButton(t(txt::Mapa), p), "tbMapa");
        mapa->setAutoDefault(false);
        l->addWidget(new QLabel(t(txt::Morada), p), 0, 0);
        l->addWidget(morada, 0, 1, 1, 5);
        l->addWidget(new QLabel(t(txt::Latitude), p), 1, 0);
        l->addWidget(latitude, 1, 1);
        l->addWidget(new QLabel(t(txt::Longitude), p), 1, 2);
        l->addWidget(longitude, 1, 3);
        l->addWidget(mapa, 1, 4);

        auto* zf = named(new QGroupBox(t(txt::Zonas), p), "Frames2");
        auto* zl = new QGridLayout(zf);
        const QString perMille = DataGrid::perMilleSample();
        // Nine columns: the uncaptioned column 0, the description at 1 (the sort column), then the
        // fraction count, area, permilage and the two auxiliary permilages, reserve fund and
        // current balance at 2 to 8; the footer below relies on this order.
        zonas = named(new DataGrid({col({}, 0), col(t(txt::Descricao_10696), 200), col(t(txt::NFrac), 60, kRight),
                                    col(t(txt::Area), 60, kRight, perMille), col(t(txt::Perm), 60, kRight, perMille),
                                    col(t(txt::PermAux1), 70, kRight, perMille),
                                    col(t(txt::PermAux2), 70, kRight, perMille),
                                    col(t(txt::FReserva_10986), 70, kRight), col(t(txt::GCorrente), 70, kRight)},
                                   zf),
                      "QuadroZonas");
        zonas->setSortColumn(1);
        zl->addWidget(zonas, 0, 0, 1, 9);
        manutZonas = named(new QToolBar(zf), "ManutZonas");
        nZonas = shownBox(zf, "mkbNZonas");
        nFraccoes = shownBox(zf, "mkbNFraccoes");
        area = shownBox(zf, "mkbArea");
        permilagem = shownBox(zf, "mkbPermilagem");
        permilagemAux1 = shownBox(zf, "mkbPermilagemAux1");
        permilagemAux2 = shownBox(zf, "mkbPermilagemAux2");
        saldoFR = shownBox(zf, "mkbSaldoFR");
        saldoCorrente = shownBox(zf, "mkbSaldoCorrente");
        // The totals, each under its column.
        auto* totals = named(new lumiro::ui::GridFooter(zonas, zf), "TotaisZonas");
        auto* first = new QWidget(totals);
        auto* fl = new QHBoxLayout(first);
        fl->setContentsMargins(0, 0, 0, 0);
        fl->addWidget(new QLabel(t(txt::Total), first));
        fl->addWidget(nZonas, 1);
        // Column 1 holds the "Total" label beside the zone count; the loop then places the seven
        // boxes in columns 2 to 8, nFraccoes under NFrac at 2 through saldoCorrente under G.
        // Corrente at 8, so the list must follow the grid's column order.
        totals->place(1, first);
        int c = 2;
        for (QLineEdit* b : {nFraccoes, area, permilagem, permilagemAux1, permilagemAux2, saldoFR, saldoCorrente})
            totals->place(c++, b);
        // All eight totals are right-aligned, like the numeric columns above them.
        for (QLineEdit* b : {nZonas, nFraccoes, area, permilagem, permilagemAux1, permilagemAux2, saldoFR, saldoCorrente})
            b->setAlignment(Qt::AlignRight);
        zl->addWidget(totals, 1, 0, 1, 9);
        zl->addWidget(manutZonas, 2, 0, 1, 9);
        l->addWidget(zf, 2, 0, 1, 6);

        auto* bf = named(new QGroupBox(t(txt::CobrancaDeQuotas), p), "Frames1");
        auto* bl = new QGridLayout(bf);
        // Budget and reserve-fund combos share one period list, so an index means the same period
        // in both: 0 monthly, 1 quarterly, 2 half-yearly, 3 yearly, 4 other.
        const QStringList periods{t(txt::Mensal), t(txt::Trimestral), t(txt::Semestral), t(txt::Anual), t(txt::Outra)};
        pagOrcamento = named(new QComboBox(bf), "cmbPagOrcamento");
        pagOrcamento->addItems(periods);
        pagOrcamento->setToolTip(t(txt::QuandoVaiSerCobradoOOrcamento));
        pagFR = named(new QComboBox(bf), "cmbPagFR");
        pagFR->addItems(periods);
        pagFR->setToolTip(t(txt::QuandoVaiSerCobradoOFundo));
        fr = named(new QComboBox(bf), "cmbFR");
        // Index 0 is the percentage calculation: updateVisibility shows frPerc and its label only
        // then, and hides them for index 1, manual.
        fr->addItems({t(txt::Percentagem), t(txt::Manual)});
        fr->setToolTip(t(txt::OFundoDeReservaDaFraccao));
        frPerc = named(new MaskedBox(kMaskRate, bf), "mkbFRPerc");
        lumiro::ui::filtraValorMascara(frPerc, s.languageOffset);
        frPercLabel = named(new QLabel(t(txt::Percent), bf), "lblFRPerc");
        bl->addWidget(new QLabel(t(txt::Orcamento), bf), 0, 0);
        bl->addWidget(pagOrcamento, 0, 1);
        bl->addWidget(new QLabel(t(txt::FundoDeReserva), bf), 0, 2);
        bl->addWidget(pagFR, 0, 3);
        bl->addWidget(new QLabel(t(txt::Calculo), bf), 0, 4);
        bl->addWidget(fr, 0, 5);
        bl->addWidget(frPercLabel, 0, 6);
        bl->addWidget(frPerc, 0, 7);
        l->addWidget(bf, 3, 0, 1, 6);
    }

    // 1 hidden
    page(0);

    // 2 "Fracções"
    {
        QWidget* p = page(txt::Fraccoes);
        auto* l = new QVBoxLayout(p);
        fraccoes = named(new DataGrid({col({}, 0), col(t(txt::Fraccao), 55), col(t(txt::Descricao_10696), 110),
                                       col(t(txt::Zona), 100),
                                       col(t(txt::Perm), 56, kCentre, DataGrid::perMilleSample()),
                                       col(t(txt::Proprietario), 180), col(t(txt::QuotaOrc), 67, kRight),
                                       col(t(txt::QuotaFR), 65, kRight), col(t(txt::QuotaSeg), 65, kRight)},
                                      p),
                         "QuadroFraccoes");
        fraccoes->setSortColumn(1);
        // The zone filter accepts typed text but, with NoInsert, never adds it to its list.
        filtroZona = named(new QComboBox(p), "cmbCampo");
        filtroZona->setEditable(true);
        filtroZona->setInsertPolicy(QComboBox::NoInsert);
        filtroZona->setMinimumContentsLength(24);
        auto* filter = new QHBoxLayout;
        filter->addWidget(named(new QLabel(t(txt::MostrarApenasFraccoesDaZona), p), "Labels6"));
        filter->addWidget(filtroZona);
        filter->addStretch(1);
        manutFraccoes = named(new QToolBar(p), "ManutFraccoes");
        l->addLayout(filter);
        l->addWidget(fraccoes);
        l->addWidget(manutFraccoes);
    }

    // 3 "Seguro"
    {
        QWidget* p = page(txt::Seguro);
        auto* l = new QVBoxLayout(p);
        auto* pf = named(new QGroupBox(t(txt::Apolice), p), "Frames4");
        auto* pl = new QFormLayout(pf);
        companhia = shownBox(pf, "txtCompanhia");
        nApolice = shownBox(pf, "txtNApolice");
        dtInicio = shownBox(pf, "mkbDtInicio");
        dtFim = shownBox(pf, "mkbDtFim");
        pl->addRow(t(txt::Companhia), companhia);
        pl->addRow(t(txt::NApolice_11352), nApolice);
        pl->addRow(t(txt::Inicio), dtInicio);
        pl->addRow(t(txt::Fim), dtFim);
        // The policy is edited in its own record: these only show it.
        auto* basis = new QWidget(pf);
        auto* bl = new QHBoxLayout(basis);
        bl->setContentsMargins(0, 0, 0, 0);
        optProp = named(new QRadioButton(t(txt::Proporcional), basis), "OptProp");
        optEquit = named(new QRadioButton(t(txt::Equitativa), basis), "OptEquit");
        bl->addWidget(optProp);
        bl->addWidget(optEquit);
        bl->addStretch(1);
        pl->addRow(t(txt::FormaDeCobranca), basis);
        // Month names and box names both run January to December, so mesesSeguro[0] is January;
        // each column shows the month name's first letter above its box.
        static const int kMonthNames[12] = {txt::Janeiro, txt::Fevereiro, txt::Marco,    txt::Abril,
                                            txt::Maio,    txt::Junho,     txt::Julho,    txt::Agosto,
                                            txt::Setembro, txt::Outubro,  txt::Novembro, txt::Dezembro};
        static const char* const kMonthBoxes[12] = {"ChkJan", "ChkFev", "ChkMar", "ChkAbr", "ChkMai", "ChkJun",
                                                    "ChkJul", "ChkAgo", "ChkSet", "ChkOut", "ChkNov", "ChkDez"};
        auto* months = new QWidget(pf);
        auto* ml = new QGridLayout(months);
        ml->setContentsMargins(0, 0, 0, 0);
        for (int m = 0; m < 12; ++m) {
            auto* box = named(new QCheckBox(months), kMonthBoxes[m]);
            mesesSeguro[std::size_t(m)] = box;
            ml->addWidget(new QLabel(t(kMonthNames[m]).left(1), months), 0, m, Qt::AlignCenter);
            ml->addWidget(box, 1, m, Qt::AlignCenter);
        }
        // Column 12 is empty and takes the spare width, keeping the twelve month columns packed to
        // the left.
        ml->setColumnStretch(12, 1);
        pl->addRow(t(txt::MesesDeCobranca), months);
        obsSeg = named(new QPlainTextEdit(pf), "txtObsSeg");
        // Read-only like the rest of the policy frame; Tab moves focus out instead of being typed.
        obsSeg->setReadOnly(true);
        obsSeg->setTabChangesFocus(true);
        obsSeg->setMaximumHeight(60);
        pl->addRow(t(txt::Observacoes_11565), obsSeg);
        // The charge basis and the months only display the policy, so they are disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{optProp, optEquit})
            w->setEnabled(false);
        for (QCheckBox* box : mesesSeguro)
            box->setEnabled(false);
        auto* uf = named(new QGroupBox(t(txt::Actualizacoes), p), "Frames5");
        auto* ul = new QVBoxLayout(uf);
        // Dates and the due-date heading are shown whole.
        const QString kDate = QStringLiteral("00-00-0000");
        // Eight columns: key, start, end, due date, then three right-aligned amounts and a narrow
        // uncaptioned column of 20 at the end.
        actualizacoes = named(
            new DataGrid({col({}, 0), col(t(txt::Inicio), 62, kCentre, kDate), col(t(txt::Fim), 62, kCentre, kDate),
                          col(t(txt::Vencimento), 62, kCentre, t(txt::Vencimento)), col(t(txt::Obrigat), 63, kRight),
                          col(t(txt::Capital), 63, kRight), col(t(txt::Premio), 63, kRight), col({}, 20, kCentre)},
                         uf),
            "QuadroSeguro");
        actualizacoes->setSortColumn(1);
        ul->addWidget(actualizacoes);
        l->addWidget(pf);
        l->addWidget(uf, 1);
    }

    // 4 "Contactos"
    {
        QWidget* p = page(txt::Contactos_10558);
        auto* l = new QGridLayout(p);
        gestor = named(new QComboBox(p), "cmbGestor");
        // The manager can be typed freely; bindBoxes reads it as the combo's text, and NoInsert
        // keeps typed names out of the list.
        gestor->setEditable(true);
        gestor->setInsertPolicy(QComboBox::NoInsert);
        cmdGestor = named(new QPushButton(QStringLiteral("..."), p), "cmdGestor");
        cmdGestor->setAutoDefault(false);
        contactos = named(
            new DataGrid({col({}, 0), col(t(txt::Nome), 140), col(t(txt::Tipo), 140), col(t(txt::Contribuinte), 80),
                          col(t(txt::Telefones), 80), col(t(txt::Observacoes_11565), 250)},
                         p),
            "QuadroContacto");
        contactos->setSortColumn(1);
        manutContacto = named(new QToolBar(p), "ManutContacto");
        l->addWidget(named(new QLabel(t(txt::Gestor_11073), p), "lblGestor"), 0, 0);
        l->addWidget(gestor, 0, 1);
        l->addWidget(cmdGestor, 0, 2);
        l->addWidget(manutContacto, 1, 0, 1, 3);
        l->addWidget(contactos, 2, 0, 1, 3);
        l->setColumnStretch(1, 1);
    }

    // 5 "Assembleias"
    {
        QWidget* p = page(txt::Assembleias);
        auto* l = new QVBoxLayout(p);
        // Nine columns: key at 0, two date and hour pairs at 1 to 4, type and attachment centred
        // at 5 and 6, notes at 7 and an uncaptioned zero-width column at 8.
        assembleias = named(
            new DataGrid({col({}, 0), col(t(txt::Data).trimmed(), 75), col(t(txt::Hora), 45),
                          col(t(txt::Data).trimmed(), 75), col(t(txt::Hora), 45), col(t(txt::Tipo), 35, kCentre),
                          col(t(txt::Anexo), 45, kCentre), col(t(txt::Observacoes_11565), 250), col({}, 0)},
                         p),
            "ListAssembleias");
        manutAssembleia = named(new QToolBar(p), "ManutAssembleia");
        sbPresencas = named(new QWidget(p), "sbPresencas");
        l->addWidget(manutAssembleia);
        l->addWidget(assembleias);
        l->addWidget(sbPresencas);
    }

    // 6 "Bancos"
    {
        QWidget* p = page(txt::Bancos);
        auto* l = new QVBoxLayout(p);
        auto* contas = named(new QGroupBox(t(txt::ContasBancarias_10561), p), "fraContas");
        manutContas = named(new QToolBar(contas), "ManutContas");
        // Column 7 has width 0 and no caption: it is the link code that BankTab reads as
        // kLinkColumn, and BankTab's sort maps columns 1 to 5 to their own order, so the column
        // count and order here must stay in step with it.
        bancos = named(
            new DataGrid({col({}, 0), col(t(txt::Banco), 167), col(t(txt::NConta), 133), col(t(txt::Telefones), 133),
                          col(t(txt::Tipo), 120), col(t(txt::Saldo), 100, kRight, QStringLiteral("-1234567,89")),
                          col(t(txt::Principal), 55, kCentre), col({}, 0)},
                         contas),
            "QuadroBancos");
        bancos->setSortColumn(1);
        auto* cl = new QVBoxLayout(contas);
        cl->addWidget(manutContas);
        cl->addWidget(bancos, 1);
        auto* sdd = named(new QGroupBox(t(txt::SistemaDeDebitosDirectos), p), "FrameSDD");
        auto* sl = new QFormLayout(sdd);
        adcs = named(new QTreeWidget(sdd), "lvADCs");
        adcs->setRootIsDecorated(false);
        // The four headings match the four texts that BankTab::showAuthorisations puts in each
        // item, in the same order.
        adcs->setHeaderLabels({t(txt::Condomino), t(txt::NIBDoCondomino), t(txt::Autorizacao), t(txt::Estado)});
        gerarADCs = named(new QPushButton(t(txt::GerarADCsDosCondominos), sdd), "btnGerarADCs");
        idCredor = textBox(sdd, "txtIDCredor", 6);
        // Only digits are accepted, up to six; an empty box is valid.
        idCredor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), idCredor));
        ps2 = named(new QCheckBox(t(txt::VersaoPS2), sdd), "chkPS2");
        sl->addRow(adcs);
        sl->addRow(gerarADCs);
        sl->addRow(t(txt::IdentificacaoDoCondominioNoSIBS6), idCredor);
        sl->addRow(t(txt::FormatoDosFicheiros), ps2);
        l->addWidget(contas, 1);
        l->addWidget(sdd, 1);
    }

    // 7 "Documentos"
    {
        QWidget* p = page(txt::Documentos);
        auto* l = new QGridLayout(p);
        contribuinte = textBox(p, "txtContribuinte", 20);
        emisAviso = named(new MaskedBox(kMaskDia, p), "mkbEmisAviso");
        diaVenc = named(new MaskedBox(kMaskDias, p), "mkbDiaVenc");
        edp = textBox(p, "txtEDP", 25);
        smas = textBox(p, "txtSMAS", 25);
        auto* avisos = new QGroupBox(t(txt::Avisos), p);
        auto* al = new QFormLayout(avisos);
        al->addRow(t(txt::DiaDeEmissao), emisAviso);
        al->addRow(t(txt::DiasDeVencimento), diaVenc);
        auto* top = new QFormLayout;
        top->addRow(t(txt::NDeContribuinte), contribuinte);
        top->addRow(t(txt::EDPNDeIdentificacao), edp);
        top->addRow(t(txt::SMASNCliente), smas);
        l->addLayout(top, 0, 0);
        l->addWidget(avisos, 0, 1);

        auto* docs = named(new QGroupBox(t(txt::Documentos), p), "Frames10");
        auto* dl = new QGridLayout(docs);
        senhaFinancas = textBox(docs, "TxtCodFinancas", 50);
        // The tax-office password is echoed masked but is still bound as plain text in bindBoxes.
        senhaFinancas->setEchoMode(QLineEdit::Password);
        conservatoria = textBox(docs, "txtConservatoria", 15);
        freguesia = textBox(docs, "txtFreguesia", 50);
        descPredial = textBox(docs, "txtDescPredial", 15);
        nProcessoConstr = textBox(docs, "txtNProcessoConstr", 10);
        nLicencaHabitab = textBox(docs, "txtNLicencaHabitab", 10);
        dtLicencaHabitab = named(new MaskedBox(formats::kDateMask, docs), "mkbDtLicencaHabitab");
        camaraLicencaHabitab = textBox(docs, "txtCamaraLicencaHabitab", 50);
        artigoMatricial = textBox(docs, "txtArtigoMatric", 10);
        valorMatricial = textBox(docs, "txtValorMatric", 0);
        // Unlike the other document boxes, the rateable value goes through the value filter, with
        // the limits named in CondominiumRecord.
        lumiro::ui::filtraValor(valorMatricial, CondominiumRecord::kValorMatricial, s.languageOffset);
        cartorioNotarial = textBox(docs, "txtCartorioNotarial", 50);
        livro = textBox(docs, "txtLivro", 10);
        folhas = textBox(docs, "txtFolhas", 10);
        repartFinancas = textBox(docs, "txtRepartFinancas", 50);
        dtPropHoriz = named(new MaskedBox(formats::kDateMask, docs), "mkbDtPropHoriz");
        dtPropHoriz->setToolTip(t(txt::DtPropHorizontal_10779));
        dtConstrucao = named(new MaskedBox(formats::kDateMask, docs), "MkbDtConstrucao");
        dtAdmissao = named(new MaskedBox(formats::kDateMask, docs), "mkbDtAdmissao");
        agendar = named(new QPushButton(t(txt::Agendar), docs), "btnAgendar");
        agendar->setAutoDefault(false);
        const std::pair<QString, QWidget*> left[] = {
            {t(txt::SenhaDasFinancas), senhaFinancas}, {t(txt::ConservRegPredial), conservatoria},
            {t(txt::Freguesia), freguesia}, {t(txt::DescricaoPredial), descPredial},
            {t(txt::ProcessoConstrucao), nProcessoConstr}, {t(txt::LicencaHabitabilidade), nLicencaHabitab},
            {t(txt::Emissao), dtLicencaHabitab}, {t(txt::Camara), camaraLicencaHabitab}};
        const std::pair<QString, QWidget*> right[] = {
            {t(txt::ArtigoMatricial), artigoMatricial}, {t(txt::ValorMatricial), valorMatricial},
            {t(txt::CartorioNotarial), cartorioNotarial}, {t(txt::Livro), livro}, {t(txt::Folhas), folhas},
            {t(txt::ReparticaoFinancas), repartFinancas}, {t(txt::DtPropHorizontal_10773), dtPropHoriz},
            {t(txt::FimDeConstrucao), dtConstrucao}};
        int r = 0;
        for (const auto& [label, w] : left) {
            dl->addWidget(new QLabel(label, docs), r, 0);
            dl->addWidget(w, r++, 1);
        }
        r = 0;
        for (const auto& [label, w] : right) {
            dl->addWidget(new QLabel(label, docs), r, 2);
            dl->addWidget(w, r++, 3);
        }
        // Both lists have eight rows, so after the right-hand loop r is 8: the admission date, its
        // label and the "Agendar" button take row 8 under the right-hand column.
        dl->addWidget(new QLabel(t(txt::DataDeAdmissao), docs), r, 2);
        dl->addWidget(dtAdmissao, r, 3);
        dl->addWidget(agendar, r, 4);
        l->addWidget(docs, 1, 0, 1, 2);
    }

    // 8 "Penalizações"
    {
        QWidget* p = page(txt::Penalizacoes);
        auto* l = new QGridLayout(p);
        optJurosMora = named(new QCheckBox(t(txt::TaxaAnualJurosDeMora), p), "optJurosMora");
        txJurosMora = named(new MaskedBox(kMaskRate, p), "mkbtxJurosMora");
        optJurosComp = named(new QCheckBox(t(txt::TaxaAnualJurosCompensatorios), p), "optJurosComp");
        txJurosComp = named(new MaskedBox(kMaskRate, p), "mkbtxJurosComp");
        optPenasPec = named(new QCheckBox(t(txt::PenasPecuniarias), p), "optPenasPec");
        penasPecuarias = named(new QGroupBox(p), "PenasPecuarias");
        auto* pl = new QGridLayout(penasPecuarias);
        // Button ids are the PenaltyKind values, so checkedId converts straight back to a kind in
        // bindBoxes and updateVisibility; -1 means no button is checked.
        penaltyKinds = new QButtonGroup(penasPecuarias);
        optValorFixo = named(new QRadioButton(t(txt::ValorFixo), penasPecuarias), "optPenasPecVF");
        optTaxaAnual = named(new QRadioButton(t(txt::TaxaAnual), penasPecuarias), "optPenasPectxA");
        optTaxaMensal = named(new QRadioButton(t(txt::TaxaMensal), penasPecuarias), "optPenasPectxM");
        penaltyKinds->addButton(optValorFixo, int(PenaltyKind::FixedValue));
        penaltyKinds->addButton(optTaxaAnual, int(PenaltyKind::AnnualRate));
        penaltyKinds->addButton(optTaxaMensal, int(PenaltyKind::MonthlyRates));
        valorFixo = textBox(penasPecuarias, "mkbPecValorFixo", 0);
        lumiro::ui::filtraValor(valorFixo, PenaltySettings::kFixedValue, s.languageOffset);
        txAnual = named(new MaskedBox(kMaskRate, penasPecuarias), "mkbPectxA");
        taxaMensal = named(new QWidget(penasPecuarias), "TaxaMensal");
        auto* ml = new QGridLayout(taxaMensal);
        // Twelve boxes in three rows of four label-box pairs: month m goes to row m / 4, label
        // column (m % 4) * 2 and box one column right, so m = 5 (month 6) lands in row 1, label
        // column 2, box column 3.
        for (int m = 0; m < 12; ++m) {
            txMes[std::size_t(m)] = new MaskedBox(kMaskRate, taxaMensal);
            // Names run mkbPectxM1 to mkbPectxM12, one above the zero-based index.
            txMes[std::size_t(m)]->setObjectName(QStringLiteral("mkbPectxM%1").arg(m + 1));
            ml->addWidget(new QLabel(t(txt::Mes) + QStringLiteral(" %1").arg(m + 1), taxaMensal), m / 4, (m % 4) * 2);
            ml->addWidget(txMes[std::size_t(m)], m / 4, (m % 4) * 2 + 1);
        }
        pl->addWidget(optValorFixo, 0, 0);
        pl->addWidget(valorFixo, 0, 1);
        pl->addWidget(optTaxaAnual, 1, 0);
        pl->addWidget(txAnual, 1, 1);
        pl->addWidget(optTaxaMensal, 2, 0);
        pl->addWidget(taxaMensal, 3, 0, 1, 3);
        nDiasAtraso = named(new MaskedBox(kMaskDias, p), "mkbNDiasAtraso");
        diaPenalizacao = named(new QComboBox(p), "cmbDiaPenalizacao");
        diaPenalizacao->addItems({t(txt::Emissao), t(txt::Vencimento)});
        l->addWidget(optJurosMora, 0, 0);
        l->addWidget(txJurosMora, 0, 1);
        l->addWidget(optJurosComp, 1, 0);
        l->addWidget(txJurosComp, 1, 1);
        l->addWidget(optPenasPec, 2, 0);
        l->addWidget(penasPecuarias, 3, 0, 1, 3);
        l->addWidget(named(new QLabel(t(txt::LimiteNDiasAtraso), p), "Labels40"), 4, 0);
        l->addWidget(nDiasAtraso, 4, 1);
        l->addWidget(named(new QLabel(t(txt::DiaPenalizacao), p), "Labels41"), 5, 0);
        l->addWidget(diaPenalizacao, 5, 1);
        l->setRowStretch(6, 1);
        l->setColumnStretch(2, 1);
        // The casts give the initializer list one element type; the twelve monthly boxes get the
        // same filter in the next loop.
        for (QLineEdit* rate : {static_cast<QLineEdit*>(txJurosMora), static_cast<QLineEdit*>(txJurosComp),
                                static_cast<QLineEdit*>(txAnual)})
            lumiro::ui::filtraValorMascara(rate, s.languageOffset);
        for (MaskedBox* rate : txMes)
            lumiro::ui::filtraValorMascara(rate, s.languageOffset);
    }

    // 9 "Observações"
    {
        QWidget* p = page(txt::Observacoes_11565);
        auto* l = new QVBoxLayout(p);
        obs = named(new QPlainTextEdit(p), "txtObs");
        l->addWidget(obs);
    }

    // 10 hidden "Contratos", 11 "Numeração"
    page(txt::Contratos);
    {
        // Added without page() but still last, so Numeração is index 11.
        auto* p = new QWidget(tabs);
        tabs->addTab(p, t(txt::Numeracao));
        auto* l = new QVBoxLayout(p);
        auto* f = new QGroupBox(t(txt::NumeracaoDosDocumentos), p);
        auto* fl = new QFormLayout(f);
        // Each box is stored in counters at its TipoContador index, so the array follows the enum,
        // not the order of these rows.
        const struct {
            TipoContador tipo;
            const char* name;
            int label;
        } boxes[] = {{ContadorAviso, "txtaviso", txt::NDeAviso},
                     {ContadorRecibo, "txtRecibo", txt::NDeRecibo},
                     {ContadorCredito, "txtCredito", txt::NDeCredito},
                     {ContadorDespesa, "txtDespesa", txt::NDeDespesa},
                     {ContadorReceita, "txtReceita", txt::NDeReceita}};
        for (const auto& b : boxes) {
            QLineEdit* box = counters[std::size_t(b.tipo)] = textBox(f, b.name, 9);
            // counterEnabled starts true; bindBoxes reads and writes it alongside the text, so a
            // loaded form sets it for each counter.
            box->setProperty("counterEnabled", true);
            // Only digits are accepted, up to nine; an empty box is valid.
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), box));
            fl->addRow(t(b.label), box);
        }
        l->addWidget(f);
        l->addStretch(1);
    }
    // Hidden only after all pages exist; hiding a tab keeps the indices of the pages after it.
    tabs->setTabVisible(TabInvisivel, false);
    tabs->setTabVisible(TabContratos, false);
    tabs->setCurrentIndex(TabGeral);
    // bindBoxes captures the widget pointers, so it must run after every box above is built.
    bindBoxes();
}

// Each call pairs a widget with a member of CondominiumForm; add takes an explicit read lambda
// (widgets to form) and write lambda (form to widgets) where one member pointer cannot express the
// mapping.
void CondominiumControls::bindBoxes()
{
    using F = CondominiumForm;
    boxes.text(codigo, &F::codigo);
    boxes.text(nome, &F::nome);
    boxes.masked(exercicio, &F::exercicio);
    boxes.choice(estado, &F::estado);
    boxes.text(morada, &F::morada);
    boxes.text(latitude, &F::latitude);
    boxes.text(longitude, &F::longitude);
    boxes.choice(pagOrcamento, &F::pagOrcamento);
    boxes.choice(pagFR, &F::pagFR);
    boxes.choice(fr, &F::fr);
    boxes.masked(frPerc, &F::frPerc);
    boxes.text(nZonas, &F::nZonas);
    boxes.text(nFraccoes, &F::nFraccoes);
    boxes.text(permilagem, &F::permilagem);
    boxes.comboText(gestor, &F::gestor);
    boxes.text(idCredor, &F::idCredor);
    boxes.check(ps2, &F::formatoPS2);
    boxes.text(contribuinte, &F::contribuinte);
    boxes.masked(emisAviso, &F::emisAviso);
    boxes.masked(diaVenc, &F::diaVenc);
    // Plain text boxes with the same binding are grouped in arrays and bound in loops; the masked
    // dates between them are bound on their own.
    const std::pair<QLineEdit*, QString F::*> texts[] = {
        {edp, &F::edp}, {smas, &F::smas}, {senhaFinancas, &F::senhaFinancas}, {conservatoria, &F::conservatoria},
        {freguesia, &F::freguesia}, {descPredial, &F::descPredial}, {nProcessoConstr, &F::nProcessoConstr},
        {nLicencaHabitab, &F::nLicencaHabitab}};
    for (const auto& [box, member] : texts)
        boxes.text(box, member);
    boxes.masked(dtLicencaHabitab, &F::dtLicencaHabitab);
    const std::pair<QLineEdit*, QString F::*> documents[] = {
        {camaraLicencaHabitab, &F::camaraLicencaHabitab}, {artigoMatricial, &F::artigoMatricial},
        {valorMatricial, &F::valorMatricial}, {cartorioNotarial, &F::cartorioNotarial}, {livro, &F::livro},
        {folhas, &F::folhas}, {repartFinancas, &F::repartFinancas}};
    for (const auto& [box, member] : documents)
        boxes.text(box, member);
    boxes.masked(dtPropHoriz, &F::dtPropHoriz);
    boxes.masked(dtConstrucao, &F::dtConstrucao);
    boxes.masked(dtAdmissao, &F::dtAdmissao);

    using P = PenaltyForm;
    penaltyBoxes.check(optJurosMora, &P::jurosMora);
    penaltyBoxes.masked(txJurosMora, &P::txJurosMora);
    penaltyBoxes.check(optJurosComp, &P::jurosComp);
    penaltyBoxes.masked(txJurosComp, &P::txJurosComp);
    penaltyBoxes.check(optPenasPec, &P::penasPec);
    penaltyBoxes.add(
        [this](P& p) { p.kind = penaltyKinds->checkedId() < 0 ? PenaltyKind::None : PenaltyKind(penaltyKinds->checkedId()); },
        [this](const P& p) {
            // An exclusive group cannot uncheck its checked button, so exclusivity is lifted while
            // each button is set; for PenaltyKind::None no id matches and all three end unchecked.
            penaltyKinds->setExclusive(false);
            for (QAbstractButton* b : penaltyKinds->buttons())
                b->setChecked(penaltyKinds->id(b) == int(p.kind));
            penaltyKinds->setExclusive(true);
        });
    penaltyBoxes.text(valorFixo, &P::valorFixo);
    penaltyBoxes.masked(txAnual, &P::txAnual);
    penaltyBoxes.add(
        [this](P& p) {
            // The twelve monthly rates go to and from p.txMes by index, January at 0.
            for (std::size_t m = 0; m < 12; ++m)
                p.txMes[m] = txMes[m]->maskedText();
        },
        [this](const P& p) {
            for (std::size_t m = 0; m < 12; ++m)
                txMes[m]->setMaskedText(p.txMes[m]);
        });
    penaltyBoxes.masked(nDiasAtraso, &P::nDiasAtraso);
    penaltyBoxes.choice(diaPenalizacao, &P::diaPenalizacao);
    // The penalty bindings are nested in the condominium form: reading starts from the form's own
    // penalty and returns it filled, and writing passes it whole to penaltyBoxes.
    boxes.add([this](F& f) { f.penalty = penaltyBoxes.read(f.penalty); },
              [this](const F& f) { penaltyBoxes.write(f.penalty); });

    boxes.text(obs, &F::obs);
    boxes.add(
        [this](F& f) {
            // Each counter is copied in TipoContador order as its text with its enabled flag.
            for (std::size_t k = 0; k < counters.size(); ++k)
                f.counters[k] = {counters[k]->text(), counters[k]->property("counterEnabled").toBool()};
        },
        [this](const F& f) {
            for (std::size_t k = 0; k < counters.size(); ++k) {
                counters[k]->setText(f.counters[k].text);
                counters[k]->setProperty("counterEnabled", f.counters[k].enabled);
            }
            // After the counters are written, the penalty boxes and the reserve-fund percentage
            // are shown or hidden from the current checks and choices.
            updateVisibility();
        });
}

void CondominiumControls::updateVisibility()
{
    // Each rate box follows its own check; the penalty group follows optPenasPec.
    txJurosMora->setVisible(optJurosMora->isChecked());
    txJurosComp->setVisible(optJurosComp->isChecked());
    penasPecuarias->setVisible(optPenasPec->isChecked());
    // With no kind checked (-1) all three kind boxes hide; otherwise only the box for the checked
    // kind shows.
    const int kind = penaltyKinds->checkedId();
    valorFixo->setVisible(kind == int(PenaltyKind::FixedValue));
    txAnual->setVisible(kind == int(PenaltyKind::AnnualRate));
    taxaMensal->setVisible(kind == int(PenaltyKind::MonthlyRates));
    const bool percent = fr->currentIndex() == 0;
    frPerc->setVisible(percent);
    frPercLabel->setVisible(percent);
}

std::vector<QWidget*> CondominiumControls::entryControls() const
{
    // The header and tab entry widgets in a fixed order, then the twelve monthly rates; the state
    // combo, the counters, idCredor and ps2 are not in it.
    std::vector<QWidget*> w{codigo, nome, morada, contribuinte, dtAdmissao, exercicio, pagOrcamento, pagFR, fr,
                            frPerc, gestor, dtConstrucao, obs, emisAviso, diaVenc, senhaFinancas, latitude,
                            longitude, artigoMatricial, valorMatricial, dtPropHoriz, cartorioNotarial, livro, folhas,
                            repartFinancas, descPredial, nLicencaHabitab, dtLicencaHabitab, camaraLicencaHabitab,
                            nProcessoConstr, cmdGestor, txJurosMora, txJurosComp, valorFixo, txAnual, nDiasAtraso,
                            diaPenalizacao};
    for (MaskedBox* b : txMes)
        w.push_back(b);
    return w;
}

std::vector<QWidget*> CondominiumControls::billingControls() const
{
    // The four billing boxes of "Geral" plus the financial year.
    return {pagOrcamento, pagFR, fr, frPerc, exercicio};
}

} // namespace lumiro::condominiums::ui
