// The menu bar and the side bar of the main window as data: every command
// with its caption, shortcut, rights check, window and mode.
#include "MenuCommands.h"

#include "core/Texts.h"

namespace lumiro::shell {

namespace {

using rights::Right;

struct Builder {
    std::vector<MenuEntry> entries;

    MenuEntry& menu(const char* id, const char* parent, int textId, const char* caption = "")
    {
        MenuEntry e;
        e.kind = MenuEntry::Kind::Menu;
        e.id = QString::fromUtf8(id);
        e.parent = QString::fromUtf8(parent);
        e.textId = textId;
        e.caption = QString::fromUtf8(caption);
        entries.push_back(e);
        return entries.back();
    }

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
    e.check = CheckKind::Permissoes;
    e.key = QString::fromUtf8(key);
    return e;
}

MenuEntry& s(MenuEntry& e, const char* key)
{
    e.check = CheckKind::SePermitido;
    e.key = QString::fromUtf8(key);
    return e;
}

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
    e.window.clear();
    return e;
}

std::vector<MenuEntry> build()
{
    Builder b;

    // Ficheiros
    b.menu("Ficheiros", "", 12230, "&Ficheiros");
    p(b.command("Condominios", "Ficheiros", 12289, "frmCondominios"), "Condominio");
    r(b.command("Orcamentos", "Ficheiros", 12290, "frmOrcamentos"), "Orcamento", Right::Inserir, 12152);
    modal(p(b.command("Seguros", "Ficheiros", 12291, "frmSeguros"), "Seguro"));
    key(p(b.command("Agenda", "Ficheiros", 12292, "frmAgendas"), "Agenda"), "Ctrl+A");
    b.menu("Entidades", "Ficheiros", 12293, "&Entidades");
    modal(p(b.command("Pagadores", "Entidades", 12294, "frmPagadores"), "Pagador"));
    modal(p(b.command("Procuradores", "Entidades", 12295, "frmProcuradores"), "Procurador"));
    modal(p(b.command("Terceiros", "Entidades", 12296, "frmFornecedores"), "Fornecedor"));
    modal(p(b.command("Contactos", "Entidades", 12297, "frmContactos"), "Contacto"));
    action(b.command("Construtores", "Entidades", 12298, ""), CommandAction::Nothing);
    b.menu("Tabelas", "Ficheiros", 12299, "&Tabelas");
    modal(p(b.command("Rubricas", "Tabelas", 12300, "frmRubricas"), "Rubrica"));
    p(b.command("TiposConta", "Tabelas", 12301, "frmTiposConta"), "TipoConta");
    modal(p(b.command("TiposEntidade", "Tabelas", 12302, "frmTipos"), "Tipo"));
    modal(p(b.command("EstadosContencioso", "Tabelas", 12303, "frmEstadosContenc"), "EstadoContencioso"));
    modal(p(b.command("Companhias", "Tabelas", 12304, "frmCompanhias"), "Companhia"));
    modal(p(b.command("Accoes", "Tabelas", 12305, "frmAccoes"), "Accao"));
    sep(caption(action(b.command("Impressora", "Ficheiros", 0, ""), CommandAction::ChoosePrinter), "&Impressora"));
    key(sep(caption(action(b.command("Sair", "Ficheiros", 0, ""), CommandAction::Exit), "Sair")), "Ctrl+X");

    // Processamentos
    b.menu("Processamentos", "", 12231, "&Processamentos");
    p(b.command("ManterProcessamentos", "Processamentos", 11291, "frmProcessamentos"), "Processamento");
    r(b.command("ProcessamentoPontual", "Processamentos", 10802, "frmProcAvisos"), "ProcAvisos", Right::Inserir, 12152)
        .whileOpen = WhileOpen::Nothing;
    r(b.command("Processamento", "Processamentos", 10801, "frmProcessamento"), "Processamento", Right::Inserir, 12152);
    sep(b.menu("Simulacoes", "Processamentos", 12026, "Simulações"));
    b.command("SimularPeriodicos", "Simulacoes", 12027, "frmSimulacaoProc");
    b.command("SimularPontuais", "Simulacoes", 12028, "frmSimulacaoProcExtra");
    sep(r(b.command("EliminarProcessamentos", "Processamentos", 12306, "frmElimProces"), "Processamento",
          Right::Eliminar, 12149));
    sep(b.command("Penalizacoes", "Processamentos", 11697, "frmPenalizacoes"));

    // Valores
    b.menu("Valores", "", 12232, "&Valores");
    key(mode(r(b.command("RecebimentosFraccao", "Valores", 11869, "frmRecebimentos"), "Recebimentos", Right::Inserir,
               12153), "fraccao"), "F1");
    key(mode(r(b.command("RecebimentoCondomino", "Valores", 11868, "frmRecebimentos"), "Recebimentos", Right::Inserir,
               12153), "condomino"), "F2");
    sep(mode(p(b.command("ReceitasExtra", "Valores", 11879, "frmDespesas"), "Despesa"), "receitas"));
    mode(p(b.command("Receitas", "Valores", 11866, "FrmPagDespesas"), "Despesa"), "recebimento");
    key(sep(mode(p(b.command("Despesas", "Valores", 10714, "frmDespesas"), "Despesa"), "despesas")), "F3");
    key(mode(p(b.command("Pagamentos", "Valores", 11669, "FrmPagDespesas"), "Despesa"), "pagamento"), "F4");
    key(sep(p(b.command("Avisos", "Valores", 10310, "frmAvisos"), "Aviso")), "F5");
    key(p(b.command("Recibos", "Valores", 11885, "frmRecibos"), "Recibo"), "F6");
    key(p(b.command("Creditos", "Valores", 10590, "frmCreditos"), "Credito"), "F7");

    // Listagens
    b.menu("MenuListagens", "", 12233, "&Listagens");
    key(b.command("ContasCorrentes", "MenuListagens", 10562, "l_frmContasCorrentes"), "F8");
    key(b.command("Correspondencia", "MenuListagens", 10582, "frmCritParaCorrespondencia"), "F9");
    key(b.command("Relatorios", "MenuListagens", 11917, "l_frmRelatorios"), "F11");
    key(b.command("Listagens", "MenuListagens", 10751, "l_frmValGerais"), "F12");
    b.command("QuadrosResumo", "MenuListagens", 11840, "FrmQuadros");

    // Ocorrências
    b.menu("Ocorrencias", "", 12234, "&Ocorrências");
    p(b.command("RegistoOcorrencias", "Ocorrencias", 11900, "frmGrelhaOcorrencias"), "Ocorrencias")
        .captionAfterOpen = 11574;
    b.command("ConsultaOcorrencias", "Ocorrencias", 10505, "frmGrelhaListagem");
    sep(p(b.command("Equipamentos", "Ocorrencias", 12282, "frmListaEquipamentos"), "Equipamentos"));
    p(b.command("TiposOcorrencia", "Ocorrencias", 12093, "frmGrelhaTipoOcorrencia"), "TipoOcorrencia");
    p(b.command("TiposEquipamento", "Ocorrencias", 12276, "frmGrelhaTipoEquipamento"), "TipoEquipamento");
    p(b.command("TiposIntervencao", "Ocorrencias", 12277, "frmGrelhaTipoIntervencao"), "TipoIntervencao");
    sep(b.command("AjudaOcorrencias", "Ocorrencias", 10166, "frmAjuda"));

    // Contas bancárias
    b.menu("ContasBancarias", "", 12235, "&Contas bancárias");
    p(b.command("Contas", "ContasBancarias", 10561, "frmContas"), "Conta");
    p(b.command("Movimentos", "ContasBancarias", 11344, "frmMovimentos"), "Movimentos bancários");
    modal(s(b.command("Transferencia", "ContasBancarias", 12120, "FrmTransferencia"), "Movimentos bancários"));
    s(b.command("Lancamentos", "ContasBancarias", 11236, "FrmLancamentos"), "Lancamentos");
    r(b.command("Conferir", "ContasBancarias", 10462, "frmConferir"), "Conferir movimentos", Right::Consultar, 11555);
    sep(b.command("Extracto", "ContasBancarias", 10978, "frmExtractoConta"));
    modal(r(b.command("ListarContas", "ContasBancarias", 11276, "ImpContasBancarias"), "Listagem Contas",
            Right::Consultar, 11555));
    sep(b.command("AjudaContas", "ContasBancarias", 10166, "frmAjudaContas"));

    // Utilitários
    b.menu("Utilitarios", "", 12236, "&Utilitários");
    action(b.command("Calculadora", "Utilitarios", 10346, ""), CommandAction::StartCalculator);
    sep(mode(modal(s(b.command("Backup", "Utilitarios", 10581, "frmBackup"), "Copias de Seguranca")), "menu"));
    // The maintenance windows close and rework the database files: administrators only.
    modal(admin(b.command("RepararBd", "Utilitarios", 11919, "frmRepararBd")));
    modal(b.command("Consistencia", "Utilitarios", 12213, "frmMainConsistencia"));
    caption(modal(admin(b.command("Compactar", "Utilitarios", 0, "frmCompactar"))),
            "Criar cópia compactada da base de dados");
    sep(modal(admin(b.command("EnviarMail", "Utilitarios", 10868, "frmMail"))));
    sep(modal(admin(b.command("CopiarCondominio", "Utilitarios", 10578, "frmCopia"))));
    sep(modal(r(b.command("AlterarSenha", "Utilitarios", 10218, "frmAlterarSenha"), "Utilizador", Right::Alterar,
                12151)));
    sep(b.menu("Gestao", "Utilitarios", 0, "Gestão"));
    modal(admin(b.command("Utilizadores", "Gestao", 12154, "frmUtilizadores")));
    modal(admin(b.command("Acessos", "Gestao", 10114, "frmAcessos")));
    sep(r(b.command("Parametros", "Gestao", 11688, "frmParametros"), "Parametros", Right::Consultar, 0));
    caption(sep(modal(admin(b.command("EnviarBaseDados", "Gestao", 0, "frmMail")))),
            "Enviar base de dados para Quelbar");
    sep(p(b.command("AlterarEmpresa", "Gestao", 10190, "frmAlterarLicenca"), "Licenca"));

    // Ajuda
    b.menu("Ajuda", "", 12229, "&Ajuda");
    b.command("AjudaLumiro", "Ajuda", 10167, "MostraAjuda");
    sep(modal(b.command("AcercaDe", "Ajuda", 10112, "frmAbout")));

    return b.entries;
}

} // namespace

QString MenuEntry::text(int languageOffset) const
{
    return textId != 0 ? texto(textId, languageOffset) : caption;
}

const std::vector<MenuEntry>& menuEntries()
{
    static const std::vector<MenuEntry> entries = build();
    return entries;
}

const std::vector<SideBarItem>& sideBarItems()
{
    static const std::vector<SideBarItem> items = {
        {QStringLiteral("Condominios"), 10410, QStringLiteral("Condominios")},
        {QStringLiteral("Orcamentos"), 11612, QStringLiteral("Orcamentos")},
        {QStringLiteral("Processamento"), 11813, QStringLiteral("Processamento")},
        {QStringLiteral("ProcessamentoPontual"), 11814, QStringLiteral("ProcessamentoPontual")},
        {QStringLiteral("Avisos"), 10310, QStringLiteral("Avisos")},
        {QStringLiteral("Creditos"), 10590, QStringLiteral("Creditos")},
        {QStringLiteral("Recibos"), 11885, QStringLiteral("Recibos")},
        {QStringLiteral("RecebimentosFraccao"), 11869, QStringLiteral("RecebimentosFraccao")},
        {QStringLiteral("RecebimentoCondomino"), 11868, QStringLiteral("RecebimentoCondomino")},
        {QStringLiteral("Despesas"), 10714, QStringLiteral("Despesas")},
        {QStringLiteral("Pagamentos"), 11669, QStringLiteral("Pagamentos")},
        {QStringLiteral("ReceitasExtra"), 11879, QStringLiteral("ReceitasExtra")},
        {QStringLiteral("Receitas"), 11866, QStringLiteral("Receitas")},
        {QStringLiteral("Pagadores"), 10457, QStringLiteral("Pagadores")},
        {QStringLiteral("Terceiros"), 12067, QStringLiteral("Terceiros")},
        {QStringLiteral("Agenda"), 10142, QStringLiteral("Agenda")},
        {QStringLiteral("ContasCorrentes"), 10562, QStringLiteral("ContasCorrentes")},
        {QStringLiteral("Correspondencia"), 10582, QStringLiteral("Correspondencia")},
        {QStringLiteral("Relatorios"), 11917, QStringLiteral("Relatorios")},
        {QStringLiteral("QuadrosResumo"), 11840, QStringLiteral("QuadrosResumo")},
        {QStringLiteral("Listagens"), 11275, QStringLiteral("Listagens")},
        {QStringLiteral("Backup"), 10574, QStringLiteral("Backup")},
    };
    return items;
}

const MenuEntry* findCommand(const QString& id)
{
    for (const MenuEntry& e : menuEntries())
        if (e.kind == MenuEntry::Kind::Command && e.id == id)
            return &e;
    return nullptr;
}

rights::Decision decide(const MenuEntry& command, Session& session)
{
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
    return {};
}

} // namespace lumiro::shell
