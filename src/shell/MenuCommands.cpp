// The menu bar and the side bar of the main window as data: every command
// with its caption, shortcut, rights check, window and mode.
#include "MenuCommands.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::shell {

namespace {

using rights::Right;

// Collects the entries in table order. Each entry names its parent by id, and the table adds every
// menu before the entries under it.
struct Builder {
    std::vector<MenuEntry> entries;

    // A menu has no window. The caption is kept for entries whose textId is 0, because text()
    // falls back to it then.
    MenuEntry& menu(const char* id, const char* parent, int textId, const char* caption = "")
    {
        MenuEntry e;
        e.kind = MenuEntry::Kind::Menu;
        e.id = QString::fromUtf8(id);
        e.parent = QString::fromUtf8(parent);
        e.textId = textId;
        e.caption = QString::fromUtf8(caption);
        entries.push_back(e);
        // The returned reference points into the vector and holds only until the next push_back,
        // so each table line finishes its setters within its own statement.
        return entries.back();
    }

    // A command opens its window unless action() later replaces that behaviour; the rights check
    // is set afterwards by one of the setters.
    MenuEntry& command(const char* id, const char* parent, int textId, const char* window)
    {
        MenuEntry e;
        e.kind = MenuEntry::Kind::Command;
        e.id = QString::fromUtf8(id);
        e.parent = QString::fromUtf8(parent);
        e.textId = textId;
        e.window = QString::fromUtf8(window);
        e.action = CommandAction::OpenWindow;
        entries.push_back(e);
        return entries.back();
    }
};

// Fluent setters on an entry, to keep the table one line per command.
MenuEntry& p(MenuEntry& e, const char* key)
{
    // The command is checked through rights::abreFormPermissoes with this key when decide runs.
    e.check = CheckKind::Permissoes;
    e.key = QString::fromUtf8(key);
    return e;
}

MenuEntry& s(MenuEntry& e, const char* key)
{
    // The command is checked through rights::abreFormSePermitido with this key.
    e.check = CheckKind::SePermitido;
    e.key = QString::fromUtf8(key);
    return e;
}

// The command needs one specific right on the key. The refusal text id goes to requireRight along
// with the key and the right; the Parametros line passes 0.
MenuEntry& r(MenuEntry& e, const char* key, Right right, int refusal)
{
    e.check = CheckKind::Right;
    e.key = QString::fromUtf8(key);
    e.right = right;
    e.refusalText = refusal;
    return e;
}

MenuEntry& admin(MenuEntry& e)
{
    // No key is set: decide calls administratorOnly, which is given only the session.
    e.check = CheckKind::Administrator;
    return e;
}

MenuEntry& modal(MenuEntry& e)
{
    e.modal = true;
    return e;
}

MenuEntry& key(MenuEntry& e, const char* shortcut)
{
    // Shortcuts and modes are plain ASCII and are read as Latin-1; captions and ids, which can
    // hold accented letters such as "Gestão", are read as UTF-8.
    e.shortcut = QString::fromLatin1(shortcut);
    return e;
}

MenuEntry& sep(MenuEntry& e)
{
    e.separatorBefore = true;
    return e;
}

MenuEntry& mode(MenuEntry& e, const char* m)
{
    e.mode = QString::fromLatin1(m);
    return e;
}

MenuEntry& caption(MenuEntry& e, const char* c)
{
    e.caption = QString::fromUtf8(c);
    return e;
}

MenuEntry& action(MenuEntry& e, CommandAction a)
{
    e.action = a;
    // The window name is cleared so that an entry running an action carries no window, whatever
    // name command() was given.
    e.window.clear();
    return e;
}

// The order of the calls is the order of the menus and their items. The setters nest and apply
// from the inside out, all to the same entry, so their order within a line does not matter; sep
// marks a separator before its entry.
std::vector<MenuEntry> build()
{
    Builder b;

    // Ficheiros
    b.menu("Ficheiros", "", txt::Ficheiros);
    p(b.command("Condominios", "Ficheiros", txt::Condominios_12289, "frmCondominios"), "Condominio");
    // Refused with the text the budget windows refuse a missing right with.
    r(b.command("Orcamentos", "Ficheiros", txt::Orcamentos_12290, "frmOrcamentos"), "Orcamento", Right::Inserir,
      txt::OUtilizadorNaoTemPermissaoPara_11555);
    modal(p(b.command("Seguros", "Ficheiros", txt::Seguros_12291, "frmSeguros"), "Seguro"));
    key(p(b.command("Agenda", "Ficheiros", txt::Agenda_12292, "frmAgendas"), "Agenda"), "Ctrl+A");
    b.menu("Entidades", "Ficheiros", txt::Entidades_12293);
    modal(p(b.command("Pagadores", "Entidades", txt::Condominos_12294, "frmPagadores"), "Pagador"));
    modal(p(b.command("Procuradores", "Entidades", txt::Procuradores_12295, "frmProcuradores"), "Procurador"));
    modal(p(b.command("Terceiros", "Entidades", txt::Terceiros_12296, "frmFornecedores"), "Fornecedor"));
    modal(p(b.command("Contactos", "Entidades", txt::Contactos_12297, "frmContactos"), "Contacto"));
    // Construtores stays in the menu, but choosing it does nothing.
    action(b.command("Construtores", "Entidades", txt::Construtores, ""), CommandAction::Nothing);
    b.menu("Tabelas", "Ficheiros", txt::Tabelas);
    modal(p(b.command("Rubricas", "Tabelas", txt::Rubricas_12300, "frmRubricas"), "Rubrica"));
    p(b.command("TiposConta", "Tabelas", txt::TiposDeConta, "frmTiposConta"), "TipoConta");
    modal(p(b.command("TiposEntidade", "Tabelas", txt::TiposDeEntidade_12302, "frmTipos"), "Tipo"));
    modal(p(b.command("EstadosContencioso", "Tabelas", txt::EstadosDeContencioso_12303, "frmEstadosContenc"),
            "EstadoContencioso"));
    modal(p(b.command("Companhias", "Tabelas", txt::CompanhiasDeSeguro_12304, "frmCompanhias"), "Companhia"));
    modal(p(b.command("Accoes", "Tabelas", txt::AccoesAgenda, "frmAccoes"), "Accao"));
    // With text id 0, text() shows this fixed caption, in which "&" marks the accelerator letter
    // as in Qt menus.
    sep(caption(action(b.command("Impressora", "Ficheiros", 0, ""), CommandAction::ChoosePrinter), "&Impressora"));
    key(sep(action(b.command("Sair", "Ficheiros", txt::Sair, ""), CommandAction::Exit)), "Ctrl+X");

    // Processamentos
    b.menu("Processamentos", "", txt::Processamentos_12231);
    p(b.command("ManterProcessamentos", "Processamentos", txt::ManterProcessamentos, "frmProcessamentos"),
      "Processamento");
    // Each setter returns the entry, so a field without a setter, here whileOpen, is assigned
    // directly at the end of the chain.
    r(b.command("ProcessamentoPontual", "Processamentos", txt::EfectuarProcessamentosPontuais, "frmProcAvisos"),
      "ProcAvisos", Right::Inserir, txt::UtilizadorSemPermissaoParaEfectuar)
        .whileOpen = WhileOpen::Nothing;
    r(b.command("Processamento", "Processamentos", txt::EfectuarProcessamentosPeriodicos, "frmProcessamento"),
      "Processamento", Right::Inserir, txt::UtilizadorSemPermissaoParaEfectuar);
    sep(b.menu("Simulacoes", "Processamentos", txt::Simulacoes));
    // The two simulations and the other lines without p, s, r or admin set no check, so they keep
    // the entry's default check kind.
    b.command("SimularPeriodicos", "Simulacoes", txt::SimularProcessamentosPeriodicos, "frmSimulacaoProc");
    b.command("SimularPontuais", "Simulacoes", txt::SimularProcessamentosPontuais, "frmSimulacaoProcExtra");
    sep(r(b.command("EliminarProcessamentos", "Processamentos", txt::EliminarProcessamentosPeriodicos, "frmElimProces"),
          "Processamento", Right::Eliminar, txt::UtilizadorSemAcessoParaEliminar));
    sep(b.command("Penalizacoes", "Processamentos", txt::Penalizacoes, "frmPenalizacoes"));

    // Valores
    b.menu("Valores", "", txt::Valores_12232);
    // Two commands open the same window frmRecebimentos, each under its own function key. The
    // mode, "fraccao" or "condomino", tells the window which way to work, and both need the insert
    // right on "Recebimentos".
    key(mode(r(b.command("RecebimentosFraccao", "Valores", txt::RecebimentosPorFraccao, "frmRecebimentos"),
               "Recebimentos", Right::Inserir, txt::UtilizadorNaoAutorizadoParaFazerRecibos),
             "fraccao"),
        "F1");
    key(mode(r(b.command("RecebimentoCondomino", "Valores", txt::RecebimentosPorCondomino, "frmRecebimentos"),
               "Recebimentos", Right::Inserir, txt::UtilizadorNaoAutorizadoParaFazerRecibos),
             "condomino"),
        "F2");
    // frmDespesas and FrmPagDespesas each serve two commands, told apart by mode, and all four use
    // the Despesa rights key.
    sep(mode(p(b.command("ReceitasExtra", "Valores", txt::ReceitasExtraordinarias, "frmDespesas"), "Despesa"),
             "receitas"));
    mode(p(b.command("Receitas", "Valores", txt::RecebimentosDeReceitas, "FrmPagDespesas"), "Despesa"), "recebimento");
    key(sep(mode(p(b.command("Despesas", "Valores", txt::Despesas, "frmDespesas"), "Despesa"), "despesas")), "F3");
    key(mode(p(b.command("Pagamentos", "Valores", txt::PagamentoDeDespesas, "FrmPagDespesas"), "Despesa"), "pagamento"),
        "F4");
    key(sep(p(b.command("Avisos", "Valores", txt::Avisos, "frmAvisos"), "Aviso")), "F5");
    key(p(b.command("Recibos", "Valores", txt::Recibos, "frmRecibos"), "Recibo"), "F6");
    key(p(b.command("Creditos", "Valores", txt::Creditos_10590, "frmCreditos"), "Credito"), "F7");

    // Listagens
    b.menu("MenuListagens", "", txt::Listagens);
    key(p(b.command("ContasCorrentes", "MenuListagens", txt::ContasCorrentes, "l_frmContasCorrentes"), "ContasCorrentes"),
        "F8");
    key(b.command("Correspondencia", "MenuListagens", txt::Correspondencia, "frmCritParaCorrespondencia"), "F9");
    key(p(b.command("Relatorios", "MenuListagens", txt::RelatoriosDeExercicio, "l_frmRelatorios"), "Relatorios"), "F11");
    key(p(b.command("Listagens", "MenuListagens", txt::Diversas, "l_frmValGerais"), "Listagens"), "F12");
    p(b.command("QuadrosResumo", "MenuListagens", txt::QuadrosResumo, "FrmQuadros"), "QuadrosResumo");

    // Ocorrências
    b.menu("Ocorrencias", "", txt::Ocorrencias_12234);
    // captionAfterOpen holds a second text id for this entry, assigned through the returned
    // reference.
    p(b.command("RegistoOcorrencias", "Ocorrencias", txt::RegistoDeOcorrencias, "frmGrelhaOcorrencias"), "Ocorrencias")
        .captionAfterOpen
        = txt::OcorrenciasActivas;
    b.command("ConsultaOcorrencias", "Ocorrencias", txt::ConsultaDeOcorrencias, "frmGrelhaListagem");
    sep(p(b.command("Equipamentos", "Ocorrencias", txt::Equipamentos, "frmListaEquipamentos"), "Equipamentos"));
    p(b.command("TiposOcorrencia", "Ocorrencias", txt::TiposDeOcorrencia, "frmGrelhaTipoOcorrencia"), "TipoOcorrencia");
    p(b.command("TiposEquipamento", "Ocorrencias", txt::TiposDeEquipamento, "frmGrelhaTipoEquipamento"),
      "TipoEquipamento");
    p(b.command("TiposIntervencao", "Ocorrencias", txt::TiposDeIntervencao, "frmGrelhaTipoIntervencao"),
      "TipoIntervencao");
    sep(b.command("AjudaOcorrencias", "Ocorrencias", txt::Ajuda_10166, "frmAjuda"));

    // Contas bancárias
    b.menu("ContasBancarias", "", txt::ContasBancarias_12235);
    p(b.command("Contas", "ContasBancarias", txt::ContasBancarias_10561, "frmContas"), "Conta");
    // Rights keys may contain spaces and accents, as in "Movimentos bancários", and are passed
    // exactly as written.
    p(b.command("Movimentos", "ContasBancarias", txt::Movimentos, "frmMovimentos"), "Movimentos bancários");
    modal(s(b.command("Transferencia", "ContasBancarias", txt::TransferenciaEntreContas, "FrmTransferencia"),
            "Movimentos bancários"));
    s(b.command("Lancamentos", "ContasBancarias", txt::Lancamentos, "FrmLancamentos"), "Lancamentos");
    r(b.command("Conferir", "ContasBancarias", txt::Conferir_10462, "frmConferir"), "Conferir movimentos",
      Right::Consultar, txt::OUtilizadorNaoTemPermissaoPara_11555);
    sep(b.command("Extracto", "ContasBancarias", txt::Extracto, "frmExtractoConta"));
    modal(r(b.command("ListarContas", "ContasBancarias", txt::Listar, "ImpContasBancarias"), "Listagem Contas",
            Right::Consultar, txt::OUtilizadorNaoTemPermissaoPara_11555));
    sep(b.command("AjudaContas", "ContasBancarias", txt::Ajuda_10166, "frmAjudaContas"));

    // Utilitários
    b.menu("Utilitarios", "", txt::Utilitarios);
    action(b.command("Calculadora", "Utilitarios", txt::Calculadora, ""), CommandAction::StartCalculator);
    // The backup window is opened with mode "menu", which sets this opening apart from other ways
    // of reaching the same window.
    sep(mode(modal(s(b.command("Backup", "Utilitarios", txt::CopiasDeSeguranca, "frmBackup"), "Copias de Seguranca")),
             "menu"));
    // The maintenance windows close and rework the database files: administrators only.
    modal(admin(b.command("RepararBd", "Utilitarios", txt::RepararBaseDeDados, "frmRepararBd")));
    modal(b.command("Consistencia", "Utilitarios", txt::VerificarConsistenciaDaBaseDeDados, "frmMainConsistencia"));
    caption(modal(admin(b.command("Compactar", "Utilitarios", 0, "frmCompactar"))),
            "Criar cópia compactada da base de dados");
    sep(modal(admin(b.command("EnviarMail", "Utilitarios", txt::EnviarMail, "frmMail"))));
    sep(modal(admin(b.command("CopiarCondominio", "Utilitarios", txt::CopiarCondominio, "frmCopia"))));
    sep(modal(r(b.command("AlterarSenha", "Utilitarios", txt::AlterarSenhaDeAcesso, "frmAlterarSenha"), "Utilizador",
                Right::Alterar, txt::UtilizadorSemPermissaoParaAlterarA)));
    sep(b.menu("Gestao", "Utilitarios", 0, "Gestão"));
    modal(admin(b.command("Utilizadores", "Gestao", txt::Utilizadores, "frmUtilizadores")));
    modal(admin(b.command("Acessos", "Gestao", txt::Acessos, "frmAcessos")));
    // The Parametros check passes 0 as its refusal text, unlike the other r() lines.
    sep(r(b.command("Parametros", "Gestao", txt::Parametros, "frmParametros"), "Parametros", Right::Consultar, 0));
    caption(sep(modal(admin(b.command("EnviarBaseDados", "Gestao", 0, "frmMail")))),
            "Enviar base de dados para Quelbar");
    sep(p(b.command("AlterarEmpresa", "Gestao", txt::AlterarDadosDaEmpresa, "frmAlterarLicenca"), "Licenca"));

    // Ajuda
    b.menu("Ajuda", "", txt::Ajuda_12229);
    b.command("AjudaLumiro", "Ajuda", txt::AjudaDoLumiro, "MostraAjuda");
    sep(modal(b.command("AcercaDe", "Ajuda", txt::AcercaDoLumiro, "frmAbout")));

    return b.entries;
}

} // namespace

// A non-zero textId is looked up for the given language offset; 0 falls back to the fixed caption.
QString MenuEntry::text(int languageOffset) const
{
    return textId != 0 ? texto(textId, languageOffset) : caption;
}

const std::vector<MenuEntry>& menuEntries()
{
    // Built once, on the first call, as a function-local static and never changed afterwards, so
    // the references and pointers handed out into it stay valid until the program ends.
    static const std::vector<MenuEntry> entries = build();
    return entries;
}

const std::vector<SideBarItem>& sideBarItems()
{
    // Each item's first field is a command id from the menu table. Its text id can differ from the
    // menu's own, as with Condominios_10410 here against Condominios_12289 in the menu.
    static const std::vector<SideBarItem> items = {
        {QStringLiteral("Condominios"), txt::Condominios_10410, QStringLiteral("Condominios")},
        {QStringLiteral("Orcamentos"), txt::Orcamentos_11612, QStringLiteral("Orcamentos")},
        {QStringLiteral("Processamento"), txt::ProcessamentosPeriodicos, QStringLiteral("Processamento")},
        {QStringLiteral("ProcessamentoPontual"), txt::ProcessamentosPontuais, QStringLiteral("ProcessamentoPontual")},
        {QStringLiteral("Avisos"), txt::Avisos, QStringLiteral("Avisos")},
        {QStringLiteral("Creditos"), txt::Creditos_10590, QStringLiteral("Creditos")},
        {QStringLiteral("Recibos"), txt::Recibos, QStringLiteral("Recibos")},
        {QStringLiteral("RecebimentosFraccao"), txt::RecebimentosPorFraccao, QStringLiteral("RecebimentosFraccao")},
        {QStringLiteral("RecebimentoCondomino"), txt::RecebimentosPorCondomino, QStringLiteral("RecebimentoCondomino")},
        {QStringLiteral("Despesas"), txt::Despesas, QStringLiteral("Despesas")},
        {QStringLiteral("Pagamentos"), txt::PagamentoDeDespesas, QStringLiteral("Pagamentos")},
        {QStringLiteral("ReceitasExtra"), txt::ReceitasExtraordinarias, QStringLiteral("ReceitasExtra")},
        {QStringLiteral("Receitas"), txt::RecebimentosDeReceitas, QStringLiteral("Receitas")},
        {QStringLiteral("Pagadores"), txt::Condominos_10457, QStringLiteral("Pagadores")},
        {QStringLiteral("Terceiros"), txt::Terceiros_12067, QStringLiteral("Terceiros")},
        {QStringLiteral("Agenda"), txt::Agenda_10142, QStringLiteral("Agenda")},
        {QStringLiteral("ContasCorrentes"), txt::ContasCorrentes, QStringLiteral("ContasCorrentes")},
        {QStringLiteral("Correspondencia"), txt::Correspondencia, QStringLiteral("Correspondencia")},
        {QStringLiteral("Relatorios"), txt::RelatoriosDeExercicio, QStringLiteral("Relatorios")},
        {QStringLiteral("QuadrosResumo"), txt::QuadrosResumo, QStringLiteral("QuadrosResumo")},
        {QStringLiteral("Listagens"), txt::ListagensDiversas, QStringLiteral("Listagens")},
        {QStringLiteral("Backup"), txt::CopiaDeSeguranca, QStringLiteral("Backup")},
    };
    return items;
}

const MenuEntry* findCommand(const QString& id)
{
    // Linear search over every entry. Menu ids such as "Ficheiros" give nullptr, because only
    // commands are matched.
    for (const MenuEntry& e : menuEntries())
        if (e.kind == MenuEntry::Kind::Command && e.id == id)
            return &e;
    return nullptr;
}

rights::Decision decide(const MenuEntry& command, Session& session)
{
    // Each check kind goes to its rights function together with the entry's key, right and refusal
    // text as that function needs them; None allows the command without any lookup.
    switch (command.check) {
    case CheckKind::None: {
        rights::Decision d;
        d.allowed = true;
        return d;
    }
    case CheckKind::Permissoes: return rights::abreFormPermissoes(session, command.key);
    case CheckKind::SePermitido: return rights::abreFormSePermitido(session, command.key);
    case CheckKind::Right: return rights::requireRight(session, command.key, command.right, command.refusalText);
    case CheckKind::Administrator: return rights::administratorOnly(session);
    }
    // Reached only for a check value outside the listed kinds; a default-constructed Decision is
    // returned.
    return {};
}

} // namespace lumiro::shell
