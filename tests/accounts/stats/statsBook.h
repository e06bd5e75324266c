#pragma once
// The account set the statistics tests read: goods in three categories, two
// suppliers, two customers, the built-in departments, and approved documents of
// every kind over March and April 2024 (purchases with a discount line, returns,
// sales with a gift line and a kit issue, production, rework, requisitions, a
// stock-taking). Figures used by the tests are worked out beside each document.
#include "tests/accounts/stats/stockBook.h"

namespace jxc::test {

struct StatsBook {
    StockBook book;
    QString s1, s2, c1, c2;        // suppliers 华北纸业, 东方电器; customers 华联超市, 东方商场
    QString stationerySn;          // 文具, under 默认类别 ("1000")
    QString applianceSn;           // 电器, under the root
    QString cj1, ct1, xs1, xt1, sc1, st1, ly1, lt1, pd1, xs2, cj2, xs3, xt2, xs4;

    static QDate d(int month, int day) { return QDate(2024, month, day); }

    explicit StatsBook(Database &db) : book(db)
    {
        qint64 stationery = 0;
        qint64 appliance = 0;
        stationerySn = book.addClass(2, QStringLiteral("文具"), &stationery);
        applianceSn = book.addClass(1, QStringLiteral("电器"), &appliance);
        s1 = book.addSupplier(QStringLiteral("华北纸业"));
        s2 = book.addSupplier(QStringLiteral("东方电器"));
        c1 = book.addCustomer(QStringLiteral("华联超市"));
        c2 = book.addCustomer(QStringLiteral("东方商场"));

        // 默认类别
        book.addGoods("A001", QStringLiteral("铅笔"), 2, QStringLiteral("HB"), 5, 10, 15); // 5 worth 50
        book.addGoods("D001", QStringLiteral("胶水"), 2, QString(), 3, 4);                 // never moves
        book.addGoods("K001", QStringLiteral("文具套装"), 2);
        // 文具
        book.addGoods("B001", QStringLiteral("钢笔"), stationery, QString(), 0, 0, 8);
        book.addGoods("G001", QStringLiteral("笔记本"), stationery, QString(), 10, 2);
        // 电器
        book.addGoods("C001", QStringLiteral("电池"), appliance, QString(), 8, 2); // 8 worth 16
        book.addGoods("E001", QStringLiteral("台灯"), appliance);
        book.addGoods("P001", QStringLiteral("台扇"), appliance, QString(), 10, 30);
        book.addGoods("X_1", QStringLiteral("胶带"), appliance);
        book.addGoods("XY1", QStringLiteral("胶布"), appliance);
        book.addGoods("F001", QStringLiteral("50%棉"), appliance);
        // A goods entered while no supplier existed has no opening row at all.
        db.exec("DELETE FROM jxc_goodslist WHERE g_sn = 'E001'");
        book.addKit("K001", {{"A001", 2}, {"B001", 1}});

        using D = StockBook::Doc;
        // March. A: 5/50, +10 for 100 -> 15 at 10.00.
        // Paid 95: the payment-difference rule adds a discount-goods line of -5.
        cj1 = book.approved(D::Purchase, d(3, 2), s1, {{"A001", 10, 10}}, QStringLiteral("三月进货"), Decimal(95));
        // A -4 (60, cost 40) -> 11; a gift 笔记本 at cost 2.
        xs1 = book.approved(D::Sale, d(3, 5), c1, {{"A001", 4, 15}, {"G001", 1, 0, QStringLiteral("(赠)")}});
        // B made by 生产部: 20 at 3.00.
        sc1 = book.approved(D::Production, d(3, 8), "100001", {{"B001", 20, 3}});
        ly1 = book.approved(D::Requisition, d(3, 10), "100002", {{"B001", 5, 3}});
        // A -2 returned to the supplier -> 9.
        ct1 = book.approved(D::PurchaseReturn, d(3, 12), s1, {{"A001", 2, 10}});
        // A +1 back from the customer -> 10.
        xt1 = book.approved(D::SaleReturn, d(3, 15), c1, {{"A001", 1, 15}}, QStringLiteral("质量问题"));
        st1 = book.approved(D::Rework, d(3, 18), "100001", {{"B001", 2, 3}});
        lt1 = book.approved(D::DepartmentReturn, d(3, 20), "100002", {{"B001", 1, 3}});
        // C counted 6 against 8: a loss of 2 at 2.00.
        pd1 = book.stockTaking(d(3, 25), {{"C001", 6}});
        // Two kits: A 4 at 15, B 2 at 8. A -> 6 worth 60.
        xs2 = book.approved(D::Sale, d(3, 28), c2, book.kitLines("K001", 2));

        // April. A +6 for 72 -> 12 at 11.00.
        cj2 = book.approved(D::Purchase, d(4, 3), s2,
                            {{"A001", 6, 12}, {"X_1", 5, 1}, {"XY1", 5, 1}, {"F001", 2, 20}});
        // P: 2 at 50 (cost 30) and a gift, then one back.
        xs3 = book.approved(D::Sale, d(4, 10), c2, {{"P001", 2, 50}, {"P001", 1, 0, QStringLiteral("(赠)")}});
        xt2 = book.approved(D::SaleReturn, d(4, 12), c2, {{"P001", 1, 50}});
        // A -3 -> 9 worth 99.
        xs4 = book.approved(D::Sale, d(4, 20), c1, {{"A001", 3, 16}});
    }
};

} // namespace jxc::test
