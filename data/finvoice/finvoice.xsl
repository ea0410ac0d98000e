<?xml version="1.0" encoding="ISO-8859-15"?>
<!-- The e-invoice as a page: seller and buyer, the invoice's details, its rows,
     the VAT breakdown and the payment details. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes"/>
<xsl:template match="/Finvoice">
<html>
<head>
<title>Lasku <xsl:value-of select="InvoiceDetails/InvoiceNumber"/></title>
<link rel="stylesheet" type="text/css" href="finvoice.css"/>
</head>
<body>
<table class="head">
<tr>
<td class="party">
<div class="name"><xsl:value-of select="SellerPartyDetails/SellerOrganisationName[1]"/></div>
<div><xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/SellerStreetName"/></div>
<div><xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/SellerPostCodeIdentifier"/><xsl:text> </xsl:text><xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/SellerTownName"/></div>
<div>Y-tunnus <xsl:value-of select="SellerPartyDetails/SellerPartyIdentifier"/></div>
</td>
<td class="title">
<div class="doc"><xsl:value-of select="InvoiceDetails/InvoiceTypeText"/></div>
<table class="facts">
<tr><th>Laskun numero</th><td class="invoice-number"><xsl:value-of select="InvoiceDetails/InvoiceNumber"/></td></tr>
<tr><th>Päiväys</th><td><xsl:call-template name="date"><xsl:with-param name="d" select="InvoiceDetails/InvoiceDate"/></xsl:call-template></td></tr>
<tr><th>Eräpäivä</th><td><xsl:call-template name="date"><xsl:with-param name="d" select="InvoiceDetails/PaymentTermsDetails/InvoiceDueDate"/></xsl:call-template></td></tr>
<tr><th>Maksuehto</th><td><xsl:value-of select="InvoiceDetails/PaymentTermsDetails/PaymentTermsFreeText"/></td></tr>
<tr><th>Viitenumero</th><td><xsl:value-of select="EpiDetails/EpiPaymentInstructionDetails/EpiRemittanceInfoIdentifier"/></td></tr>
</table>
</td>
</tr>
<tr>
<td class="party">
<div class="label">Ostaja</div>
<div class="name"><xsl:value-of select="BuyerPartyDetails/BuyerOrganisationName"/></div>
<div><xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerStreetName"/></div>
<div><xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerPostCodeIdentifier"/><xsl:text> </xsl:text><xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerTownName"/></div>
</td>
<td class="party">
<xsl:if test="DeliveryPartyDetails">
<div class="label">Toimitusosoite</div>
<div class="name"><xsl:value-of select="DeliveryPartyDetails/DeliveryOrganisationName"/></div>
<div><xsl:value-of select="DeliveryPartyDetails/DeliveryPostalAddressDetails/DeliveryStreetName"/></div>
<div><xsl:value-of select="DeliveryPartyDetails/DeliveryPostalAddressDetails/DeliveryPostCodeIdentifier"/><xsl:text> </xsl:text><xsl:value-of select="DeliveryPartyDetails/DeliveryPostalAddressDetails/DeliveryTownName"/></div>
</xsl:if>
</td>
</tr>
</table>
<table class="rows">
<tr><th>Tuote</th><th>Nimike</th><th class="num">Määrä</th><th>Yks.</th><th class="num">A-hinta</th><th class="num">Alv %</th><th class="num">Veroton</th><th class="num">Yhteensä</th></tr>
<xsl:for-each select="InvoiceRow">
<tr>
<td><xsl:value-of select="ArticleIdentifier"/></td>
<td><xsl:value-of select="ArticleName"/><xsl:if test="RowFreeText"><div class="note"><xsl:value-of select="RowFreeText"/></div></xsl:if></td>
<td class="num"><xsl:value-of select="InvoicedQuantity"/></td>
<td><xsl:value-of select="InvoicedQuantity/@QuantityUnitCode"/></td>
<td class="num"><xsl:value-of select="UnitPriceAmount|UnitPriceVatIncludedAmount"/></td>
<td class="num"><xsl:value-of select="RowVatRatePercent"/></td>
<td class="num"><xsl:value-of select="RowVatExcludedAmount"/></td>
<td class="num"><xsl:value-of select="RowAmount"/></td>
</tr>
</xsl:for-each>
</table>
<table class="vat">
<tr><th class="num">Alv %</th><th class="num">Veroton</th><th class="num">Vero</th></tr>
<xsl:for-each select="InvoiceDetails/VatSpecificationDetails">
<tr><td class="num"><xsl:value-of select="VatRatePercent"/></td><td class="num"><xsl:value-of select="VatBaseAmount"/></td><td class="num"><xsl:value-of select="VatRateAmount"/></td></tr>
</xsl:for-each>
</table>
<table class="totals">
<tr><th>Veroton yhteensä</th><td class="num"><xsl:value-of select="InvoiceDetails/InvoiceTotalVatExcludedAmount"/></td></tr>
<tr><th>Arvonlisävero</th><td class="num"><xsl:value-of select="InvoiceDetails/InvoiceTotalVatAmount"/></td></tr>
<tr class="grand"><th>Maksettava</th><td class="num invoice-total"><xsl:value-of select="InvoiceDetails/InvoiceTotalVatIncludedAmount"/> EUR</td></tr>
</table>
<xsl:if test="InvoiceDetails/InvoiceFreeText"><p class="free"><xsl:value-of select="InvoiceDetails/InvoiceFreeText"/></p></xsl:if>
<div class="pay">
<div>Saaja: <xsl:value-of select="EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiNameAddressDetails"/></div>
<div>Tilinumero: <xsl:value-of select="EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiAccountID"/><xsl:text> </xsl:text><xsl:value-of select="EpiDetails/EpiPartyDetails/EpiBfiPartyDetails/EpiBfiIdentifier"/></div>
<xsl:if test="VirtualBankBarcode"><div>Virtuaaliviivakoodi: <xsl:value-of select="VirtualBankBarcode"/></div></xsl:if>
</div>
</body>
</html>
</xsl:template>
<xsl:template name="date">
<xsl:param name="d"/>
<xsl:if test="string-length($d) = 8"><xsl:value-of select="concat(number(substring($d,7,2)), '.', number(substring($d,5,2)), '.', substring($d,1,4))"/></xsl:if>
</xsl:template>
</xsl:stylesheet>
