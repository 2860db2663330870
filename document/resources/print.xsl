<?xml version="1.0" encoding="UTF-8"?>
<!--
  The print form of the report: the extended document (root F4REPORT) as one
  HTML page holding the pages of the Fund's paper form, form 4 of order
  No 381 of 26.09.2016 as amended by order No 275 of 07.06.2017.

  Pages, in order: the title page; table 1 (PageTable6 not "000"); table 1.1,
  36 rows a page (PageTable61 not "000"); table 2 with the nine payment-order
  lines NUM1..NUM9, DT1..DT9, PO_SUM1..PO_SUM9 and, below the three lines of
  a month, the orders that found no line there (PO_EXTRA elements of F4INFO
  with BLOCK, NUM, DT, PO_SUM; with any of them the page grows onto the
  next sheet instead of cutting rows off) (PageTable7 not "000");
  tables 3 and 4 (PageTable8 not "000"); table 5 (always); then, when an
  F4DECODE carries an OKVED, the landscape pages of the SKE breakdown, 30 rows
  a page, numbered on from the last page of the form.

  The parameter "part" selects the pages: "all" (the default), "portrait"
  (every page but the SKE pages) or "landscape" (the SKE pages only). A
  printer takes one page orientation per job, so the two parts print as two
  jobs.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"
              doctype-public="-//W3C//DTD HTML 4.01//EN"
              doctype-system="http://www.w3.org/TR/html4/strict.dtd"/>

  <xsl:param name="part" select="'all'"/>

  <xsl:variable name="title" select="/F4REPORT/TITLE"/>
  <xsl:variable name="info" select="/F4REPORT/F4INFO"/>
  <xsl:variable name="portrait" select="$part != 'landscape'"/>
  <xsl:variable name="landscape"
                select="$part != 'portrait' and boolean(/F4REPORT/F4DECODE[@OKVED != ''])"/>
  <xsl:variable name="dogovPerPage" select="36"/>
  <xsl:variable name="skePerPage" select="30"/>

  <!-- ===== The document ===== -->
  <xsl:template match="/">
    <html lang="ru">
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
        <title>Печать отчета Форма-4 ФСС</title>
        <style type="text/css">
body { margin: 0; color: #000000; background: #ffffff;
       font-family: "DejaVu Serif Condensed", "DejaVu Serif", serif; font-size: 8pt; }
.page { box-sizing: border-box; overflow: hidden; position: relative; background: #ffffff;
        width: 17.0cm; height: 28.5cm; page-break-after: always; break-after: page; }
.page.landscape { width: 28.3cm; height: 16.8cm; }
.page.grows { height: auto; min-height: 28.5cm; }
.page:last-child { page-break-after: auto; break-after: auto; }
@media screen {
  body { background: #c8c8c8; padding: 10px 0; }
  .page { margin: 0 auto 10px auto; padding: 0.3cm; box-shadow: 0 0 4px #606060; }
}
@media print {
  /* The print engine lays the page out a little wider than the paper's
     printable width and scales it down: a block takes the width it gets,
     up to the form's size, and always fits the paper. */
  .page { width: auto; max-width: 16.9cm; height: 25.5cm; margin: 0; padding: 0; }
  .page.grows { height: auto; min-height: 25.5cm; }
  /* Landscape sheets are printed without margins (the print engine places
     a landscape page against the sheet's right edge otherwise): the block
     keeps the form's margins itself, 0.25in at the top, 0.75in at the
     sides. */
  .page.landscape { width: auto; max-width: 25.4cm; height: 16.8cm; box-sizing: content-box;
                    padding: 0.25in 0.75in 0 0.75in; }
}
.head { width: 100%; border-collapse: collapse; margin-bottom: 4px; font-size: 7pt; }
.head td { padding: 0 4px 0 0; vertical-align: middle; white-space: nowrap; }
.head td.pageno { text-align: right; width: 100%; }
.boxes { display: inline-block; white-space: nowrap; vertical-align: middle; }
.boxes span { display: inline-block; box-sizing: border-box; width: 0.37cm; height: 0.45cm;
              border: 1px solid #000000; margin-left: -1px; text-align: center; line-height: 0.41cm;
              font-family: "DejaVu Sans Mono", monospace; font-size: 8pt; background: #ffffff;
              vertical-align: middle; }
.boxes span:first-child { margin-left: 0; }
.approval { text-align: right; font-size: 6.5pt; line-height: 1.15; }
.form-code { text-align: right; font-weight: bold; font-size: 10pt; margin: 3px 0; }
h1 { text-align: center; font-size: 9pt; margin: 4px 30px 4px 30px; line-height: 1.2; }
h1 span { display: block; font-size: 11pt; letter-spacing: 2px; }
.row { margin: 2px 0; line-height: 0.52cm; }
.row .gap { display: inline-block; width: 0.5cm; }
.line { display: block; border-bottom: 1px solid #000000; min-height: 1.25em; padding: 0 2px;
        font-family: "DejaVu Sans Mono", monospace; }
.caption { font-size: 6.5pt; text-align: center; }
.table-no { text-align: right; margin-top: 6px; }
.table-title { text-align: center; font-weight: bold; font-size: 8.5pt; margin: 2px 0; }
.units { text-align: right; font-size: 7pt; }
.flags { border: 1px solid #000000; padding: 3px 6px; margin-top: 6px; }
.flags div { margin: 2px 0; }
.flag { display: inline-block; box-sizing: border-box; width: 0.42cm; height: 0.42cm;
        border: 1px solid #000000; text-align: center; line-height: 0.38cm; margin-right: 6px;
        vertical-align: middle; font-family: "DejaVu Sans Mono", monospace; }
table.form { border-collapse: collapse; width: 100%; table-layout: fixed; }
table.form th, table.form td { border: 1px solid #000000; padding: 1px 3px; vertical-align: middle;
                               overflow: hidden; }
table.form th { font-weight: normal; text-align: center; font-size: 7pt; }
table.form tr.colnum td { text-align: center; font-size: 6.5pt; padding: 0 1px; }
table.form td.code { text-align: center; }
/* Values in a monospaced font: a column is as wide as the widest value the
   exchange format allows for it (an amount: a minus, fourteen digits, the
   point and two digits, 18 characters at 7pt take 1.07cm with the cell's
   padding). Where a sheet cannot hold such columns (table 1.1, the SKE
   breakdown) a value that does not fit breaks onto a second line of its
   cell rather than being cut off. */
table.form td.v { text-align: right; font-family: "DejaVu Sans Mono", monospace; font-size: 7pt;
                  white-space: nowrap; }
table.form td.t { text-align: center; font-family: "DejaVu Sans Mono", monospace; font-size: 7pt;
                  white-space: nowrap; }
table.form td.wraps { white-space: normal; overflow-wrap: anywhere; word-break: break-all; }
table.form td.none { background: #d9d9d9; }
table.form td.sub { padding-left: 10px; }
table.form td.sub2 { padding-left: 20px; }
table.rows th { font-size: 6pt; padding: 1px; }
table.rows td { height: 0.42cm; padding: 0 1px; }
/* Two lines of 6pt fill the row's 0.42cm: a value that wraps keeps the
   rows of a sheet as they are. */
table.rows td.v, table.rows td.t { font-size: 6pt; line-height: 1; white-space: normal;
                                   overflow-wrap: anywhere; word-break: break-all; }
table.rows td.n { text-align: center; font-size: 6pt; }
/* Table 1.1 has ten value columns on a portrait sheet: nine characters a
   line at 5.4pt, so that the widest amount takes two lines of its cell; a
   registration number or an INN of ten digits keeps to one line. */
.table11 table.rows td.v, .table11 table.rows td.t, .table11 table.rows td.n { font-size: 5.4pt; }
.table11 table.rows th { font-size: 5.5pt; padding: 1px 0; overflow-wrap: anywhere; }
/* Table 2 with the nine payment-order lines fills its sheet: its rows
   are set close. */
#table2 th, #table2 td { padding-top: 0; padding-bottom: 0; line-height: 1.1; }
table.sign { border-collapse: collapse; width: 100%; margin-top: 6px; table-layout: fixed; }
table.sign td.box { border: 1px solid #000000; vertical-align: top; padding: 3px 6px; }
table.compact td { padding: 0 3px; }
        </style>
      </head>
      <body>
        <xsl:if test="$portrait">
          <xsl:call-template name="TitlePage"/>
          <xsl:if test="$title/@PageTable6 != '000'">
            <xsl:call-template name="Table1Page"/>
          </xsl:if>
          <xsl:if test="$title/@PageTable61 != '000'">
            <xsl:call-template name="Table11Pages"/>
          </xsl:if>
          <xsl:if test="$title/@PageTable7 != '000'">
            <xsl:call-template name="Table2Page"/>
          </xsl:if>
          <xsl:if test="$title/@PageTable8 != '000'">
            <xsl:call-template name="Tables34Page"/>
          </xsl:if>
          <xsl:call-template name="Table5Page"/>
        </xsl:if>
        <xsl:if test="$landscape">
          <xsl:call-template name="SKEPages"/>
        </xsl:if>
      </body>
    </html>
  </xsl:template>

  <!-- ===== Helpers ===== -->

  <!-- A text such as 2017-04-15 as 15.04.2017; an empty date as one space;
       any other text as itself. -->
  <xsl:template name="FormatDate">
    <xsl:param name="date"/>
    <xsl:choose>
      <xsl:when test="string($date) = ''">
        <xsl:text> </xsl:text>
      </xsl:when>
      <xsl:when test="contains($date, '-')">
        <xsl:value-of select="concat(substring($date, 9, 2), '.', substring($date, 6, 2), '.',
                                     substring($date, 1, 4))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$date"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The characters of a value, one a box, in count boxes. -->
  <xsl:template name="Boxes">
    <xsl:param name="value"/>
    <xsl:param name="count"/>
    <xsl:param name="name" select="''"/>
    <span class="boxes">
      <xsl:if test="$name != ''">
        <xsl:attribute name="data-field">
          <xsl:value-of select="$name"/>
        </xsl:attribute>
      </xsl:if>
      <xsl:call-template name="Box">
        <xsl:with-param name="value" select="string($value)"/>
        <xsl:with-param name="index" select="1"/>
        <xsl:with-param name="count" select="$count"/>
      </xsl:call-template>
    </span>
  </xsl:template>

  <xsl:template name="Box">
    <xsl:param name="value"/>
    <xsl:param name="index"/>
    <xsl:param name="count"/>
    <xsl:if test="$index &lt;= $count">
      <span><xsl:value-of select="substring($value, $index, 1)"/></span>
      <xsl:call-template name="Box">
        <xsl:with-param name="value" select="$value"/>
        <xsl:with-param name="index" select="$index + 1"/>
        <xsl:with-param name="count" select="$count"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The head of every page: the registration number, the subordination
       code and the page number, each character in a box. -->
  <xsl:template name="PageHead">
    <xsl:param name="number"/>
    <table class="head">
      <tr>
        <td>Регистрационный номер страхователя</td>
        <td>
          <xsl:call-template name="Boxes">
            <xsl:with-param name="value" select="$title/@REG_NUM"/>
            <xsl:with-param name="count" select="10"/>
          </xsl:call-template>
        </td>
        <td style="padding-left: 0.4cm;">Код подчиненности</td>
        <td>
          <xsl:call-template name="Boxes">
            <xsl:with-param name="value" select="$title/@KPS_NUM"/>
            <xsl:with-param name="count" select="5"/>
          </xsl:call-template>
        </td>
        <td class="pageno">стр.
          <xsl:call-template name="Boxes">
            <xsl:with-param name="value" select="$number"/>
            <xsl:with-param name="count" select="3"/>
            <xsl:with-param name="name" select="'page'"/>
          </xsl:call-template>
        </td>
      </tr>
    </table>
  </xsl:template>

  <!-- One value cell of a table: the text of the attribute named a of
       TITLE or F4INFO as written (an attribute left out gives an empty cell). -->
  <xsl:template name="V">
    <xsl:param name="a"/>
    <td class="v" data-field="{$a}">
      <xsl:value-of select="($title/@*[name() = $a] | $info/@*[name() = $a])[1]"/>
    </td>
  </xsl:template>

  <!-- A row of table 1, 3 or 4: caption, code and value cells. -->
  <xsl:template name="Row">
    <xsl:param name="caption"/>
    <xsl:param name="code"/>
    <xsl:param name="class" select="''"/>
    <xsl:param name="a1"/>
    <xsl:param name="a2" select="''"/>
    <xsl:param name="a3" select="''"/>
    <xsl:param name="a4" select="''"/>
    <xsl:param name="cells" select="1"/>
    <xsl:param name="blank" select="0"/>
    <tr>
      <td class="{$class}"><xsl:copy-of select="$caption"/></td>
      <td class="code"><xsl:value-of select="$code"/></td>
      <xsl:if test="$blank &gt; 0">
        <td class="none" colspan="{$blank}"/>
      </xsl:if>
      <xsl:call-template name="V"><xsl:with-param name="a" select="$a1"/></xsl:call-template>
      <xsl:if test="$cells &gt;= 2">
        <xsl:call-template name="V"><xsl:with-param name="a" select="$a2"/></xsl:call-template>
      </xsl:if>
      <xsl:if test="$cells &gt;= 3">
        <xsl:call-template name="V"><xsl:with-param name="a" select="$a3"/></xsl:call-template>
      </xsl:if>
      <xsl:if test="$cells &gt;= 4">
        <xsl:call-template name="V"><xsl:with-param name="a" select="$a4"/></xsl:call-template>
      </xsl:if>
    </tr>
  </xsl:template>

  <!-- ===== Title page ===== -->
  <xsl:template name="TitlePage">
    <div class="page portrait" id="page-title">
      <xsl:call-template name="PageHead">
        <xsl:with-param name="number" select="$title/@PageTitle"/>
      </xsl:call-template>
      <div class="approval">Приложение № 1<br/>
        к приказу Фонда социального страхования Российской Федерации<br/>
        от 26.09.2016 № 381<br/>
        (в редакции приказа Фонда социального страхования<br/>
        Российской Федерации от 07.06.2017 № 275)</div>
      <div class="form-code">Форма 4 – ФСС</div>
      <h1><span>РАСЧЕТ</span>
        по начисленным и уплаченным страховым взносам на обязательное социальное страхование
        от несчастных случаев на производстве и профессиональных заболеваний, а также
        по расходам на выплату страхового обеспечения</h1>
      <div class="row">Номер корректировки
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@NumCorr"/>
          <xsl:with-param name="count" select="3"/>
        </xsl:call-template>
        <span class="gap"/>Отчетный период (код)
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@QUART_NUM"/>
          <xsl:with-param name="count" select="2"/>
        </xsl:call-template> /
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@NumDot"/>
          <xsl:with-param name="count" select="2"/>
        </xsl:call-template>
        <span class="gap"/>Календарный год
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@YEAR_NUM"/>
          <xsl:with-param name="count" select="4"/>
        </xsl:call-template>
      </div>
      <div class="row">Прекращение деятельности
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value">
            <xsl:if test="$title/@LIKV != '' and $title/@LIKV != '0'">V</xsl:if>
          </xsl:with-param>
          <xsl:with-param name="count" select="1"/>
        </xsl:call-template>
      </div>
      <div class="line" data-field="NAME"><xsl:value-of select="$title/@NAME"/></div>
      <div class="caption">(полное наименование организации, обособленного подразделения / Ф.И.О.
        индивидуального предпринимателя, физического лица)</div>
      <div class="row">ИНН
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@INN"/>
          <xsl:with-param name="count" select="12"/>
        </xsl:call-template>
        <span class="gap"/>КПП
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@KPP"/>
          <xsl:with-param name="count" select="9"/>
        </xsl:call-template>
      </div>
      <div class="row">ОГРН (ОГРНИП)
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@OGRN"/>
          <xsl:with-param name="count" select="15"/>
        </xsl:call-template>
      </div>
      <div class="row">Код по ОКВЭД
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@OKVED"/>
          <xsl:with-param name="count" select="8"/>
        </xsl:call-template>
      </div>
      <div class="row">Номер контактного телефона
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@PHONE"/>
          <xsl:with-param name="count" select="20"/>
        </xsl:call-template>
      </div>
      <div class="row">Адрес регистрации:</div>
      <table class="form compact" style="margin-bottom: 2px;">
        <col style="width: 38%;"/><col/>
        <tr><td>Почтовый индекс</td><td class="t wraps" style="text-align: left;">
          <xsl:value-of select="$title/@POST_INDEX"/></td></tr>
        <tr><td>Субъект Российской Федерации</td><td class="t wraps" style="text-align: left;">
          <xsl:value-of select="$title/@ADDRESS_1"/></td></tr>
        <tr><td>Район</td><td class="t wraps" style="text-align: left;">
          <xsl:value-of select="$title/@ADDRESS_2"/></td></tr>
        <tr><td>Город</td><td class="t wraps" style="text-align: left;">
          <xsl:value-of select="$title/@ADDRESS_3"/></td></tr>
        <tr><td>Населенный пункт</td><td class="t wraps" style="text-align: left;">
          <xsl:value-of select="$title/@ADDRESS_4"/></td></tr>
        <tr><td>Улица (проспект, переулок и т.д.)</td><td class="t wraps" style="text-align: left;">
          <xsl:value-of select="$title/@ADDRESS_5"/></td></tr>
        <tr><td>Номер дома (владения) / корпус (строение) / квартира (офис)</td>
          <td class="t wraps" style="text-align: left;">
            <xsl:value-of select="$title/@HOUSE"/>
            <xsl:if test="$title/@KORPUS != ''"> / <xsl:value-of select="$title/@KORPUS"/></xsl:if>
            <xsl:if test="$title/@OFFICE != ''"> / <xsl:value-of select="$title/@OFFICE"/></xsl:if>
          </td></tr>
      </table>
      <div class="row">Бюджетная организация:
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@BO_IF"/>
          <xsl:with-param name="count" select="1"/>
        </xsl:call-template>
        <span style="font-size: 6pt;"> 1 – федеральный бюджет; 2 – бюджет субъекта Российской
          Федерации; 3 – бюджет муниципального образования; 4 – смешанное финансирование</span>
      </div>
      <table class="form compact">
        <col style="width: 80%;"/><col/>
        <tr><td>Среднесписочная численность работников</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T1R1C2'"/></xsl:call-template></tr>
        <tr><td>Численность работающих инвалидов</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T1R4C2'"/></xsl:call-template></tr>
        <tr><td>Численность работников, занятых на работах с вредными и (или) опасными
          производственными факторами</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T1R6C2'"/></xsl:call-template></tr>
      </table>
      <div class="row" style="margin-top: 8px;">Расчет представлен на
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@PageCount"/>
          <xsl:with-param name="count" select="3"/>
          <xsl:with-param name="name" select="'PageCount'"/>
        </xsl:call-template> страницах
        <span class="gap"/>с приложением подтверждающих документов или их копий на
        <xsl:call-template name="Boxes">
          <xsl:with-param name="value" select="$title/@DopPageCount"/>
          <xsl:with-param name="count" select="3"/>
          <xsl:with-param name="name" select="'DopPageCount'"/>
        </xsl:call-template> листах
      </div>
      <table class="sign">
        <col style="width: 60%;"/><col/>
        <tr>
          <td class="box">
            <div>Достоверность и полноту сведений, указанных в данном расчете, подтверждаю:</div>
            <div class="row">
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value">
                  <xsl:if test="$title/@Upoln != '0'"><xsl:value-of select="$title/@Upoln"/></xsl:if>
                </xsl:with-param>
                <xsl:with-param name="count" select="1"/>
              </xsl:call-template>
              <span style="font-size: 6.5pt;"> 1 – страхователь; 2 – представитель страхователя;
                3 – правопреемник</span>
            </div>
            <div class="line" data-field="CEO"><xsl:value-of select="$title/@CEO"/></div>
            <div class="caption">(Ф.И.О. (последнее – при наличии) руководителя организации,
              индивидуального предпринимателя, физического лица, представителя страхователя,
              правопреемника)</div>
            <div class="row" style="margin-top: 8px;">Подпись
              <span style="display: inline-block; width: 2.5cm; border-bottom: 1px solid #000000;"/>
              <span class="gap"/>Дата
              <span data-field="CRE_DATE" style="font-family: 'DejaVu Sans Mono', monospace;">
                <xsl:call-template name="FormatDate">
                  <xsl:with-param name="date" select="$title/@CRE_DATE"/>
                </xsl:call-template>
              </span>
              <span class="gap"/>М.П.
            </div>
            <div>Наименование документа, подтверждающего полномочия представителя</div>
            <div class="line" data-field="UpolnDoc"><xsl:value-of select="$title/@UpolnDoc"/></div>
          </td>
          <td class="box">
            <div style="text-align: center; font-weight: bold;">Заполняется работником
              территориального органа Фонда</div>
            <div style="text-align: center; margin: 3px 0;">Сведения о представлении расчета</div>
            <div class="row">Данный расчет представлен (код)
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value" select="''"/>
                <xsl:with-param name="count" select="2"/>
              </xsl:call-template></div>
            <div class="row">на
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value" select="''"/>
                <xsl:with-param name="count" select="3"/>
              </xsl:call-template> страницах</div>
            <div>с приложением подтверждающих документов или их копий</div>
            <div class="row">на
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value" select="''"/>
                <xsl:with-param name="count" select="3"/>
              </xsl:call-template> листах</div>
            <div>Дата представления расчета</div>
            <div class="row">
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value" select="''"/>
                <xsl:with-param name="count" select="2"/>
              </xsl:call-template> .
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value" select="''"/>
                <xsl:with-param name="count" select="2"/>
              </xsl:call-template> .
              <xsl:call-template name="Boxes">
                <xsl:with-param name="value" select="''"/>
                <xsl:with-param name="count" select="4"/>
              </xsl:call-template></div>
            <div class="row" style="margin-top: 14px;">
              <span style="display: inline-block; width: 3cm; border-bottom: 1px solid #000000;"/>
              <span class="gap"/>
              <span style="display: inline-block; width: 1.8cm; border-bottom: 1px solid #000000;"/>
            </div>
            <div class="caption" style="text-align: left;">Ф.И.О.<span style="display: inline-block; width: 3.3cm;"/>Подпись</div>
          </td>
        </tr>
      </table>
    </div>
  </xsl:template>

  <!-- ===== Table 1 ===== -->
  <xsl:template name="Table1Page">
    <div class="page portrait" id="page-table1">
      <xsl:call-template name="PageHead">
        <xsl:with-param name="number" select="$title/@PageTable6"/>
      </xsl:call-template>
      <div class="flags">
        <div><span class="flag" data-field="IS_INV"><xsl:if test="$info/@IS_INV = '1'">V</xsl:if></span>
          Страховые взносы со всех выплат начисляются в размере 60 % страхового тарифа
          (выплаты в пользу работающих инвалидов I, II или III группы)</div>
        <div><span class="flag" data-field="IS_BUDJET"><xsl:if test="$info/@IS_BUDJET = '1'">V</xsl:if></span>
          Бюджетная организация (страховой тариф по основному виду экономической деятельности – 0,2 %)</div>
      </div>
      <div class="table-no">Таблица 1</div>
      <div class="table-title">Расчет базы для начисления страховых взносов</div>
      <div class="units">(руб. коп.)</div>
      <table class="form" id="table1">
        <col style="width: 26%;"/><col style="width: 6%;"/><col/><col/><col/><col/>
        <tr><th rowspan="2">Наименование показателя</th><th rowspan="2">Код строки</th>
          <th rowspan="2">Всего с начала расчетного периода</th>
          <th colspan="3">в том числе за последние три месяца отчетного периода</th></tr>
        <tr><th>1 месяц</th><th>2 месяц</th><th>3 месяц</th></tr>
        <tr class="colnum"><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td></tr>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Сумма выплат и иных вознаграждений, начисленных в пользу застрахованных</xsl:with-param>
          <xsl:with-param name="code" select="1"/>
          <xsl:with-param name="cells" select="4"/>
          <xsl:with-param name="a1" select="'T6_SUM_R1C3'"/>
          <xsl:with-param name="a2" select="'T6_SUM_R1C4'"/>
          <xsl:with-param name="a3" select="'T6_SUM_R1C5'"/>
          <xsl:with-param name="a4" select="'T6_SUM_R1C6'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Суммы, не подлежащие обложению страховыми взносами</xsl:with-param>
          <xsl:with-param name="code" select="2"/>
          <xsl:with-param name="cells" select="4"/>
          <xsl:with-param name="a1" select="'NC'"/>
          <xsl:with-param name="a2" select="'NC1'"/>
          <xsl:with-param name="a3" select="'NC2'"/>
          <xsl:with-param name="a4" select="'NC3'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">База для начисления страховых взносов</xsl:with-param>
          <xsl:with-param name="code" select="3"/>
          <xsl:with-param name="cells" select="4"/>
          <xsl:with-param name="a1" select="'T1R3C2'"/>
          <xsl:with-param name="a2" select="'C1'"/>
          <xsl:with-param name="a3" select="'C2'"/>
          <xsl:with-param name="a4" select="'C3'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">в том числе: сумма выплат и иных вознаграждений в пользу работающих инвалидов</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="4"/>
          <xsl:with-param name="cells" select="4"/>
          <xsl:with-param name="a1" select="'T1R5C2'"/>
          <xsl:with-param name="a2" select="'I1'"/>
          <xsl:with-param name="a3" select="'I2'"/>
          <xsl:with-param name="a4" select="'I3'"/>
        </xsl:call-template>
        <tr><td>Размер страхового тарифа в соответствии с классом профессионального риска (%)</td>
          <td class="code">5</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'RATE_MIS'"/></xsl:call-template>
          <td class="none" colspan="3"/></tr>
        <tr><td>Размер скидки к страховому тарифу (%)</td><td class="code">6</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'RATE_DEC'"/></xsl:call-template>
          <td class="none" colspan="3"/></tr>
        <tr><td>Размер надбавки к страховому тарифу (%)</td><td class="code">7</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'RATE_INC'"/></xsl:call-template>
          <td class="none" colspan="3"/></tr>
        <tr><td>Дата установления надбавки к страховому тарифу</td><td class="code">8</td>
          <td class="t" data-field="INC_DATE">
            <xsl:call-template name="FormatDate">
              <xsl:with-param name="date" select="$info/@INC_DATE"/>
            </xsl:call-template></td>
          <td class="none" colspan="3"/></tr>
        <tr><td>Размер страхового тарифа с учетом скидки (надбавки) (%)</td><td class="code">9</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T6_SUM_C6'"/></xsl:call-template>
          <td class="none" colspan="3"/></tr>
      </table>
    </div>
  </xsl:template>

  <!-- ===== Table 1.1: 36 rows a page ===== -->
  <xsl:template name="Table11Pages">
    <xsl:variable name="rows" select="/F4REPORT/F4DOGOV"/>
    <xsl:for-each select="$rows[position() mod $dogovPerPage = 1]">
      <xsl:variable name="index" select="position() - 1"/>
      <div class="page portrait table11">
        <xsl:call-template name="PageHead">
          <xsl:with-param name="number"
                          select="format-number(number($title/@PageTable61) + $index, '000')"/>
        </xsl:call-template>
        <div class="table-no">Таблица 1.1</div>
        <div class="table-title">Сведения, необходимые для исчисления страховых взносов
          страхователями, указанными в пункте 2.1 статьи 22 Федерального закона от 24 июля 1998 г.
          № 125-ФЗ «Об обязательном социальном страховании от несчастных случаев на производстве и
          профессиональных заболеваний»</div>
        <div class="units">(руб. коп.)</div>
        <table class="form rows">
          <col style="width: 2%;"/><col style="width: 8.2%;"/><col style="width: 8.2%;"/>
          <col style="width: 4.5%;"/><col style="width: 4.5%;"/>
          <col/><col/><col/><col/><col/><col/><col/><col/>
          <col style="width: 7.26%;"/><col style="width: 7.26%;"/>
          <tr><th rowspan="4">№ п/п</th>
            <th rowspan="4">Регистра&#173;ционный номер прини&#173;мающей органи&#173;зации</th>
            <th rowspan="4">ИНН прини&#173;мающей органи&#173;зации</th>
            <th rowspan="4">Код основ&#173;ного вида эконо&#173;ми&#173;ческой деятель&#173;ности по ОКВЭД прини&#173;мающей органи&#173;зации</th>
            <th rowspan="4">Числен&#173;ность времен&#173;но направ&#173;ленных работ&#173;ников</th>
            <th colspan="8">Сумма выплат и иных вознаграждений, начисленных в пользу временно направленных работников</th>
            <th rowspan="4">Размер страхо&#173;вого тарифа (%)</th>
            <th rowspan="4">Размер страхо&#173;вого тарифа с учетом скидки (над&#173;бавки) (%)</th></tr>
          <tr><th colspan="2" rowspan="2">всего с начала расчетного периода</th>
            <th colspan="6">в том числе за последние три месяца отчетного периода</th></tr>
          <tr><th colspan="2">1 месяц</th><th colspan="2">2 месяц</th><th colspan="2">3 месяц</th></tr>
          <tr><th>всего</th><th>в т.ч. в пользу рабо&#173;тающих инва&#173;лидов</th>
            <th>всего</th><th>в т.ч. в пользу рабо&#173;тающих инва&#173;лидов</th>
            <th>всего</th><th>в т.ч. в пользу рабо&#173;тающих инва&#173;лидов</th>
            <th>всего</th><th>в т.ч. в пользу рабо&#173;тающих инва&#173;лидов</th></tr>
          <tr class="colnum"><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td>
            <td>8</td><td>9</td><td>10</td><td>11</td><td>12</td><td>13</td><td>14</td><td>15</td></tr>
          <xsl:for-each select=". | following-sibling::F4DOGOV[position() &lt; $dogovPerPage]">
            <tr class="data">
              <td class="n"><xsl:value-of select="$index * $dogovPerPage + position()"/></td>
              <td class="t"><xsl:value-of select="@REG_NUM_P"/></td>
              <td class="t"><xsl:value-of select="@INN_P"/></td>
              <td class="t"><xsl:value-of select="@OKVED_P"/></td>
              <td class="v"><xsl:value-of select="@WRK_P"/></td>
              <td class="v"><xsl:value-of select="@FOT_P"/></td>
              <td class="v"><xsl:value-of select="@FOTINV_P"/></td>
              <td class="v"><xsl:value-of select="@C1"/></td>
              <td class="v"><xsl:value-of select="@I1"/></td>
              <td class="v"><xsl:value-of select="@C2"/></td>
              <td class="v"><xsl:value-of select="@I2"/></td>
              <td class="v"><xsl:value-of select="@C3"/></td>
              <td class="v"><xsl:value-of select="@I3"/></td>
              <td class="v"><xsl:value-of select="@RATE_MIS_P"/></td>
              <td class="v"><xsl:value-of select="@MIS_ALL_P"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </div>
    </xsl:for-each>
  </xsl:template>

  <!-- ===== Table 2 with the payment orders ===== -->
  <xsl:template name="PayOrderLine">
    <xsl:param name="n"/>
    <tr class="payorder">
      <td class="t" data-field="DT{$n}">
        <xsl:call-template name="FormatDate">
          <xsl:with-param name="date" select="$info/@*[name() = concat('DT', $n)]"/>
        </xsl:call-template></td>
      <td class="t" data-field="NUM{$n}"><xsl:value-of select="$info/@*[name() = concat('NUM', $n)]"/></td>
      <td class="v" data-field="PO_SUM{$n}"><xsl:value-of select="$info/@*[name() = concat('PO_SUM', $n)]"/></td>
    </tr>
  </xsl:template>

  <xsl:template name="PayMonth">
    <xsl:param name="month"/>
    <xsl:param name="total"/>
    <xsl:variable name="extra" select="$info/PO_EXTRA[@BLOCK = $month]"/>
    <tr><td class="code" rowspan="{5 + count($extra)}"><xsl:value-of select="$month"/> месяц</td>
      <td colspan="2">итого за месяц</td>
      <xsl:call-template name="V"><xsl:with-param name="a" select="$total"/></xsl:call-template></tr>
    <tr><th>дата платежного поручения</th><th>№ платежного поручения</th><th>сумма</th></tr>
    <xsl:call-template name="PayOrderLine"><xsl:with-param name="n" select="$month * 3 - 2"/></xsl:call-template>
    <xsl:call-template name="PayOrderLine"><xsl:with-param name="n" select="$month * 3 - 1"/></xsl:call-template>
    <xsl:call-template name="PayOrderLine"><xsl:with-param name="n" select="$month * 3"/></xsl:call-template>
    <xsl:for-each select="$extra">
      <tr class="payorder extra">
        <td class="t" data-field="EXTRA_DT">
          <xsl:call-template name="FormatDate">
            <xsl:with-param name="date" select="@DT"/>
          </xsl:call-template></td>
        <td class="t" data-field="EXTRA_NUM"><xsl:value-of select="@NUM"/></td>
        <td class="v" data-field="EXTRA_PO_SUM"><xsl:value-of select="@PO_SUM"/></td>
      </tr>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="Line2">
    <xsl:param name="caption"/>
    <xsl:param name="code"/>
    <xsl:param name="a"/>
    <xsl:param name="class" select="''"/>
    <tr><td colspan="5" class="{$class}"><xsl:copy-of select="$caption"/></td>
      <td class="code"><xsl:value-of select="$code"/></td>
      <xsl:call-template name="V"><xsl:with-param name="a" select="$a"/></xsl:call-template></tr>
  </xsl:template>

  <xsl:template name="Table2Page">
    <div class="page portrait" id="page-table2">
      <xsl:if test="$info/PO_EXTRA">
        <xsl:attribute name="class">page portrait grows</xsl:attribute>
      </xsl:if>
      <xsl:call-template name="PageHead">
        <xsl:with-param name="number" select="$title/@PageTable7"/>
      </xsl:call-template>
      <div class="table-no">Таблица 2</div>
      <div class="table-title">Расчеты по обязательному социальному страхованию от несчастных случаев
        на производстве и профессиональных заболеваний</div>
      <div class="units">(руб. коп.)</div>
      <table class="form" id="table2">
        <col style="width: 22%;"/><col style="width: 10%;"/><col style="width: 13%;"/>
        <col style="width: 13%;"/><col style="width: 17.5%;"/><col style="width: 7%;"/><col/>
        <tr><th colspan="5">Наименование показателя</th><th>Код строки</th><th>Сумма</th></tr>
        <tr class="colnum"><td colspan="5">1</td><td>2</td><td>3</td></tr>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Задолженность за страхователем на начало расчетного периода</xsl:with-param>
          <xsl:with-param name="code" select="'1'"/>
          <xsl:with-param name="a" select="'T7R1C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Задолженность за реорганизованным страхователем или снятым с учета обособленным подразделением юридического лица на начало расчетного периода</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="'1.1'"/>
          <xsl:with-param name="a" select="'T7R41C1'"/>
        </xsl:call-template>
        <tr><td rowspan="5">Начислено к уплате страховых взносов</td>
          <td colspan="3">на начало отчетного периода</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R3C1'"/></xsl:call-template>
          <td class="code" rowspan="5">2</td>
          <td class="v" rowspan="5" data-field="T7_SUMR2C3"><xsl:value-of select="$info/@T7_SUMR2C3"/></td></tr>
        <tr><td colspan="3">за последние три месяца отчетного периода</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7_SUMR2C1'"/></xsl:call-template></tr>
        <tr><td colspan="3" class="sub">1 месяц</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R5C1'"/></xsl:call-template></tr>
        <tr><td colspan="3" class="sub">2 месяц</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R6C1'"/></xsl:call-template></tr>
        <tr><td colspan="3" class="sub">3 месяц</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R7C1'"/></xsl:call-template></tr>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Начислено страховых взносов по результатам проверок</xsl:with-param>
          <xsl:with-param name="code" select="'3'"/>
          <xsl:with-param name="a" select="'T7R9C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Не принятые к зачету расходы за прошлые расчетные периоды по результатам проверок</xsl:with-param>
          <xsl:with-param name="code" select="'4'"/>
          <xsl:with-param name="a" select="'T7R13C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Начислено страхователем страховых взносов за прошлые расчетные периоды</xsl:with-param>
          <xsl:with-param name="code" select="'5'"/>
          <xsl:with-param name="a" select="'T7R11C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Получено от территориального органа Фонда в возмещение произведенных расходов</xsl:with-param>
          <xsl:with-param name="code" select="'6'"/>
          <xsl:with-param name="a" select="'T7R16C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Возврат (зачет) излишне уплаченных (взысканных) страховых взносов</xsl:with-param>
          <xsl:with-param name="code" select="'7'"/>
          <xsl:with-param name="a" select="'T7R17C61'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption"><b>Всего</b> (сумма строк 1 + 1.1 + 2 + 3 + 4 + 5 + 6 + 7)</xsl:with-param>
          <xsl:with-param name="code" select="'8'"/>
          <xsl:with-param name="a" select="'T7_SUMR8C3'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Задолженность за территориальным органом Фонда на конец отчетного периода</xsl:with-param>
          <xsl:with-param name="code" select="'9'"/>
          <xsl:with-param name="a" select="'T7R18C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">в том числе: за счет превышения расходов над начисленными страховыми взносами</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="'10'"/>
          <xsl:with-param name="a" select="'T7_SUMR10C3'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">за счет переплаты страховых взносов</xsl:with-param>
          <xsl:with-param name="class" select="'sub2'"/>
          <xsl:with-param name="code" select="'11'"/>
          <xsl:with-param name="a" select="'T7R39C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Задолженность за территориальным органом Фонда на начало расчетного периода</xsl:with-param>
          <xsl:with-param name="code" select="'12'"/>
          <xsl:with-param name="a" select="'T7R19C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">в том числе: за счет превышения расходов над начисленными страховыми взносами</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="'13'"/>
          <xsl:with-param name="a" select="'T7_SUMR13C3'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">за счет переплаты страховых взносов</xsl:with-param>
          <xsl:with-param name="class" select="'sub2'"/>
          <xsl:with-param name="code" select="'14'"/>
          <xsl:with-param name="a" select="'T7R40C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Задолженность за территориальным органом Фонда на начало расчетного периода у реорганизованного страхователя или снятого с учета обособленного подразделения юридического лица</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="'14.1'"/>
          <xsl:with-param name="a" select="'T7R42C1'"/>
        </xsl:call-template>
        <tr><td rowspan="5">Расходы по обязательному социальному страхованию</td>
          <td colspan="3">на начало отчетного периода</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R21C1'"/></xsl:call-template>
          <td class="code" rowspan="5">15</td>
          <td class="v" rowspan="5" data-field="T7_SUMR11C3"><xsl:value-of select="$info/@T7_SUMR11C3"/></td></tr>
        <tr><td colspan="3">за последние три месяца отчетного периода</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7_SUMR11C1'"/></xsl:call-template></tr>
        <tr><td colspan="3" class="sub">1 месяц</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R23C1'"/></xsl:call-template></tr>
        <tr><td colspan="3" class="sub">2 месяц</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R24C1'"/></xsl:call-template></tr>
        <tr><td colspan="3" class="sub">3 месяц</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R25C1'"/></xsl:call-template></tr>
        <tr><td rowspan="{17 + count($info/PO_EXTRA)}">Уплачено страховых взносов</td>
          <td colspan="3">на начало отчетного периода</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7R27C1'"/></xsl:call-template>
          <td class="code" rowspan="{17 + count($info/PO_EXTRA)}">16</td>
          <td class="v" rowspan="{17 + count($info/PO_EXTRA)}" data-field="T7_SUMR12C3"><xsl:value-of select="$info/@T7_SUMR12C3"/></td></tr>
        <tr><td colspan="3">за последние три месяца отчетного периода</td>
          <xsl:call-template name="V"><xsl:with-param name="a" select="'T7_SUMR12C1'"/></xsl:call-template></tr>
        <xsl:call-template name="PayMonth">
          <xsl:with-param name="month" select="1"/>
          <xsl:with-param name="total" select="'T7R29C1'"/>
        </xsl:call-template>
        <xsl:call-template name="PayMonth">
          <xsl:with-param name="month" select="2"/>
          <xsl:with-param name="total" select="'T7R30C1'"/>
        </xsl:call-template>
        <xsl:call-template name="PayMonth">
          <xsl:with-param name="month" select="3"/>
          <xsl:with-param name="total" select="'T7R31C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Списана сумма задолженности страхователя</xsl:with-param>
          <xsl:with-param name="code" select="'17'"/>
          <xsl:with-param name="a" select="'T7R38C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption"><b>Всего</b> (сумма строк 12 + 14.1 + 15 + 16 + 17)</xsl:with-param>
          <xsl:with-param name="code" select="'18'"/>
          <xsl:with-param name="a" select="'T7_SUMR18C3'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">Задолженность за страхователем на конец отчетного периода</xsl:with-param>
          <xsl:with-param name="code" select="'19'"/>
          <xsl:with-param name="a" select="'T7R34C1'"/>
        </xsl:call-template>
        <xsl:call-template name="Line2">
          <xsl:with-param name="caption">в том числе недоимка</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="'20'"/>
          <xsl:with-param name="a" select="'T7R35C1'"/>
        </xsl:call-template>
      </table>
    </div>
  </xsl:template>

  <!-- ===== Tables 3 and 4 ===== -->
  <xsl:template name="Tables34Page">
    <div class="page portrait" id="page-tables34">
      <xsl:call-template name="PageHead">
        <xsl:with-param name="number" select="$title/@PageTable8"/>
      </xsl:call-template>
      <div class="table-no">Таблица 3</div>
      <div class="table-title">Расходы по обязательному социальному страхованию от несчастных случаев
        на производстве и профессиональных заболеваний</div>
      <div class="units">(руб. коп.)</div>
      <table class="form" id="table3">
        <col style="width: 52%;"/><col style="width: 8%;"/><col style="width: 20%;"/><col/>
        <tr><th rowspan="2">Наименование показателя</th><th rowspan="2">Код строки</th>
          <th colspan="2">Всего</th></tr>
        <tr><th>количество дней (выплат, оплаченных дней отпуска)</th><th>сумма</th></tr>
        <tr class="colnum"><td>1</td><td>2</td><td>3</td><td>4</td></tr>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Пособие по временной нетрудоспособности в связи с несчастными случаями на производстве</xsl:with-param>
          <xsl:with-param name="code" select="1"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R3C1'"/><xsl:with-param name="a2" select="'T6R3C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">в том числе: пострадавшим в другой организации</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="2"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R13C1'"/><xsl:with-param name="a2" select="'T6R13C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">внешним совместителям</xsl:with-param>
          <xsl:with-param name="class" select="'sub2'"/>
          <xsl:with-param name="code" select="3"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R4C1'"/><xsl:with-param name="a2" select="'T6R4C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Пособие по временной нетрудоспособности в связи с профессиональными заболеваниями</xsl:with-param>
          <xsl:with-param name="code" select="4"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R8C1'"/><xsl:with-param name="a2" select="'T6R8C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">в том числе: пострадавшим в другой организации</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="5"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R14C1'"/><xsl:with-param name="a2" select="'T6R14C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">внешним совместителям</xsl:with-param>
          <xsl:with-param name="class" select="'sub2'"/>
          <xsl:with-param name="code" select="6"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R9C1'"/><xsl:with-param name="a2" select="'T6R9C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Оплата отпуска (сверх ежегодного оплачиваемого отпуска) на весь период лечения и проезда к месту лечения и обратно</xsl:with-param>
          <xsl:with-param name="code" select="7"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R5C1'"/><xsl:with-param name="a2" select="'T6R5C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">в том числе: пострадавшим в другой организации</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="8"/><xsl:with-param name="cells" select="2"/>
          <xsl:with-param name="a1" select="'T6R6C1'"/><xsl:with-param name="a2" select="'T6R6C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Финансирование предупредительных мер по сокращению производственного травматизма и профессиональных заболеваний работников</xsl:with-param>
          <xsl:with-param name="code" select="9"/><xsl:with-param name="blank" select="1"/>
          <xsl:with-param name="a1" select="'T6R10C2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption"><b>Всего</b> (сумма строк 1 + 4 + 7 + 9)</xsl:with-param>
          <xsl:with-param name="code" select="10"/><xsl:with-param name="blank" select="1"/>
          <xsl:with-param name="a1" select="'T8_SUM_R10C4'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Начисленные, но не выплаченные пособия (справочно)</xsl:with-param>
          <xsl:with-param name="code" select="11"/><xsl:with-param name="blank" select="1"/>
          <xsl:with-param name="a1" select="'T6R11C2'"/>
        </xsl:call-template>
      </table>
      <div class="table-no" style="margin-top: 14px;">Таблица 4</div>
      <div class="table-title">Численность пострадавших (застрахованных) в связи со страховыми случаями
        в отчетном периоде</div>
      <table class="form" id="table4">
        <col style="width: 72%;"/><col style="width: 8%;"/><col/>
        <tr><th>Наименование показателя</th><th>Код строки</th><th>Всего</th></tr>
        <tr class="colnum"><td>1</td><td>2</td><td>3</td></tr>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Число пострадавших (застрахованных) по несчастным случаям на производстве, всего</xsl:with-param>
          <xsl:with-param name="code" select="1"/><xsl:with-param name="a1" select="'M1'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">в том числе со смертельным исходом</xsl:with-param>
          <xsl:with-param name="class" select="'sub'"/>
          <xsl:with-param name="code" select="2"/><xsl:with-param name="a1" select="'M2'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Число пострадавших (застрахованных), получивших профессиональное заболевание</xsl:with-param>
          <xsl:with-param name="code" select="3"/><xsl:with-param name="a1" select="'M3'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption"><b>ВСЕГО пострадавших</b> (сумма строк 1 + 3)</xsl:with-param>
          <xsl:with-param name="code" select="4"/><xsl:with-param name="a1" select="'T9_SUM_R4C3'"/>
        </xsl:call-template>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Число пострадавших (застрахованных) по случаям, закончившимся только временной нетрудоспособностью</xsl:with-param>
          <xsl:with-param name="code" select="5"/><xsl:with-param name="a1" select="'M5'"/>
        </xsl:call-template>
      </table>
    </div>
  </xsl:template>

  <!-- ===== Table 5 ===== -->
  <xsl:template name="Table5Page">
    <div class="page portrait" id="page-table5">
      <xsl:call-template name="PageHead">
        <xsl:with-param name="number" select="$title/@PageTable10"/>
      </xsl:call-template>
      <div class="table-no">Таблица 5</div>
      <div class="table-title">Сведения о результатах проведенной специальной оценки условий труда
        (результатах аттестации рабочих мест по условиям труда) и проведенных обязательных
        предварительных и периодических медицинских осмотров работников на начало года</div>
      <table class="form" id="table5" style="margin-top: 6px;">
        <col style="width: 30%;"/><col style="width: 7%;"/><col/><col/><col/><col/>
        <tr><th rowspan="3">Наименование показателя</th><th rowspan="3">Код строки</th>
          <th rowspan="3">Общее количество рабочих мест страхователя</th>
          <th colspan="3">Количество рабочих мест, в отношении которых проведена специальная оценка
            условий труда (аттестация рабочих мест по условиям труда)</th></tr>
        <tr><th rowspan="2">всего</th><th colspan="2">из них отнесенных к вредным и опасным классам
          условий труда</th></tr>
        <tr><th>класс 3 (вредные условия труда)</th><th>класс 4 (опасные условия труда)</th></tr>
        <tr class="colnum"><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td></tr>
        <xsl:call-template name="Row">
          <xsl:with-param name="caption">Результаты проведенной специальной оценки условий труда (аттестации рабочих мест по условиям труда) на начало года</xsl:with-param>
          <xsl:with-param name="code" select="1"/><xsl:with-param name="cells" select="4"/>
          <xsl:with-param name="a1" select="'ATT_C1'"/><xsl:with-param name="a2" select="'ATT_C2'"/>
          <xsl:with-param name="a3" select="'ATT_CL3'"/><xsl:with-param name="a4" select="'ATT_CL4'"/>
        </xsl:call-template>
        <tr><th rowspan="2">Наименование показателя</th><th rowspan="2">Код строки</th>
          <th colspan="2">Количество работников, подлежащих обязательным предварительным и
            периодическим медицинским осмотрам</th>
          <th colspan="2">Количество работников, прошедших обязательные предварительные и
            периодические медицинские осмотры</th></tr>
        <tr class="colnum"><td colspan="2">7</td><td colspan="2">8</td></tr>
        <tr><td>Проведенные обязательные предварительные и периодические медицинские осмотры
          работников на начало года</td><td class="code">2</td>
          <td class="v" colspan="2" data-field="MED_C1"><xsl:value-of select="$info/@MED_C1"/></td>
          <td class="v" colspan="2" data-field="MED_C2"><xsl:value-of select="$info/@MED_C2"/></td></tr>
      </table>
      <table class="sign" style="margin-top: 1.5cm;">
        <tr><td style="width: 35%;">Руководитель организации<br/>(индивидуальный предприниматель)</td>
          <td style="border-bottom: 1px solid #000000;"/><td style="width: 4%;"/>
          <td style="border-bottom: 1px solid #000000; width: 35%;"/></tr>
        <tr><td/><td class="caption">(подпись)</td><td/><td class="caption">(Ф.И.О.)</td></tr>
      </table>
    </div>
  </xsl:template>

  <!-- ===== SKE breakdown: landscape, 30 rows a page ===== -->
  <xsl:template name="SKEPages">
    <xsl:variable name="rows" select="/F4REPORT/F4DECODE"/>
    <xsl:for-each select="$rows[position() mod $skePerPage = 1]">
      <xsl:variable name="index" select="position() - 1"/>
      <div class="page landscape ske">
        <xsl:call-template name="PageHead">
          <xsl:with-param name="number"
                          select="format-number(number($title/@PageTable10) + 1 + $index, '000')"/>
        </xsl:call-template>
        <div class="table-title">Расшифровка таблицы по самостоятельным классификационным единицам</div>
        <div class="units">(руб. коп.)</div>
        <table class="form rows">
          <col style="width: 6%;"/><col style="width: 5.5%;"/><col style="width: 5%;"/>
          <col style="width: 4.5%;"/><col style="width: 4.5%;"/>
          <col/><col/><col/><col/><col/><col/><col/><col/><col/><col/>
          <tr><th rowspan="3">Код по ОКВЭД</th><th rowspan="3">Класс профес&#173;сионального риска</th>
            <th rowspan="3">Страховой тариф (%)</th><th rowspan="3">Скидка (%)</th>
            <th rowspan="3">Надбавка (%)</th>
            <th colspan="4">Выплаты в пользу работников, на которые начисляются страховые взносы</th>
            <th colspan="4">в том числе выплаты в пользу работающих инвалидов</th>
            <th rowspan="3">Суммы, не подлежащие обложению страховыми взносами</th>
            <th rowspan="3">Расходы по обязательному социальному страхованию</th></tr>
          <tr><th rowspan="2">всего с начала расчетного периода</th>
            <th colspan="3">в том числе за последние три месяца</th>
            <th rowspan="2">всего с начала расчетного периода</th>
            <th colspan="3">в том числе за последние три месяца</th></tr>
          <tr><th>1 месяц</th><th>2 месяц</th><th>3 месяц</th>
            <th>1 месяц</th><th>2 месяц</th><th>3 месяц</th></tr>
          <tr class="colnum"><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td>
            <td>8</td><td>9</td><td>10</td><td>11</td><td>12</td><td>13</td><td>14</td><td>15</td></tr>
          <xsl:for-each select=". | following-sibling::F4DECODE[position() &lt; $skePerPage]">
            <tr class="data">
              <td class="t"><xsl:value-of select="@OKVED"/></td>
              <td class="t"><xsl:value-of select="@ID_RISC"/></td>
              <td class="v"><xsl:value-of select="@RATE_MIS"/></td>
              <td class="v"><xsl:value-of select="@RATE_DEC"/></td>
              <td class="v"><xsl:value-of select="@RATE_INC"/></td>
              <td class="v"><xsl:value-of select="@FOT"/></td>
              <td class="v"><xsl:value-of select="@C1"/></td>
              <td class="v"><xsl:value-of select="@C2"/></td>
              <td class="v"><xsl:value-of select="@C3"/></td>
              <td class="v"><xsl:value-of select="@FOTINV"/></td>
              <td class="v"><xsl:value-of select="@I1"/></td>
              <td class="v"><xsl:value-of select="@I2"/></td>
              <td class="v"><xsl:value-of select="@I3"/></td>
              <td class="v"><xsl:value-of select="@NC"/></td>
              <td class="v"><xsl:value-of select="@RECKON"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </div>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
