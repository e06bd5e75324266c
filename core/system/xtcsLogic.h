#pragma once
// System settings: the company details (jxc_company) and the system parameters
// (the one row of jxc_xtcs) that the settings window edits.
#include "core/Database.h"

#include <QString>

namespace jxc {

struct CompanySettings {
    QString name;    // c_name, required
    QString jc;      // c_jc, required
    QString tele;    // c_tele
    QString address; // c_address
};

// The parameters of jxc_xtcs that the settings window shows; the other columns
// of the row are never touched by it.
struct SystemParams {
    bool xgdj = false;   // cs_xgdj: the sale price may be changed
    bool kc = false;     // cs_kc: returns and sales allowed without stock
    bool spbh = false;   // cs_spbh: new goods numbered by running number
    bool pyjm = false;   // cs_pyjm: new goods numbered by pinyin initials
    bool ct = false;     // cs_ct: purchase returns only of the supplier's goods
    bool xt = false;     // cs_xt: sales returns only of goods sold to the customer
    bool tx = false;     // cs_tx: stock alarm after login
    bool mryt = false;   // cs_mryt: tip of the day after login
    bool zjbj = false;   // cs_zjbj: written back as loaded
    bool possk = false;  // cs_possk: line remarks shown
    bool ys = false;     // cs_ys: colour fields
    bool huojia = false; // cs_huojia: shelf fields
    bool chandi = false; // cs_chandi: origin fields
    int xsws = 0;        // cs_xsws: decimals of amounts
    int cbjs = 0;        // cs_cbjs: decimals of quantities
    int xsjgts = 0;      // cs_xsjgts: 0 平摊法, 1 优惠商品
    int activatets = 0;  // cs_activatets: 0 实付结算, 1 余额记帐
};

struct XtcsSettings {
    CompanySettings company;
    SystemParams params;
};

// Widths of the company columns.
inline constexpr int kCompanyNameMax = 32;
inline constexpr int kCompanyJcMax = 32;
inline constexpr int kCompanyTeleMax = 32;
inline constexpr int kCompanyAddressMax = 128;

// The company details of the first jxc_company row and the parameters of the
// first jxc_xtcs row (defaults when a table has no row). A null yes/no value
// reads as off, a null number as 0.
XtcsSettings loadXtcsSettings(Database &db);

// The refusal shown before anything is stored, or empty text:
// "公司信息必须填写！" when the trimmed full or short name is empty.
QString checkXtcsSettings(const XtcsSettings &settings);

// Stores the settings in one transaction: every jxc_company row takes the four
// fields trimmed and passed through safeSqlName (a row is added when the table
// has none); the first jxc_xtcs row takes the parameters and keeps every other
// column (a row is added when the table has none). Throws DbError with the
// refusal of checkXtcsSettings, or the database's error; nothing is stored then.
void saveXtcsSettings(Database &db, const XtcsSettings &settings);

} // namespace jxc
