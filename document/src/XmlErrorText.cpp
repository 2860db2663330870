/*
 * Turns libxml2 parser failures into Russian sentences. ParserErrorText maps an error code, with
 * the element or attribute names reported beside it, to a sentence. IsParserLimit tells a
 * size-limit message from other messages by its English wording. ParserLimitText states the limits
 * in force for a text read with or without them lifted. The functions keep no state and may be
 * called in any order.
 */
#include "XmlErrorText.h"

#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>

namespace tarvik::xml {

namespace {

// Adds the leading space and guillemets only for a nonempty name, so the sentence reads "элемент
// не закрыт" or "элемент «TITLE» не закрыт".
std::string Name(const std::string& name) {
    return name.empty() ? std::string() : " «" + name + "»";
}

}  // namespace

// Codes that share a cause share a sentence; only some sentences use the names.
std::string ParserErrorText(int code, const std::string& name, const std::string& otherName) {
    switch (code) {
        case XML_ERR_TAG_NAME_MISMATCH:
            return "элемент" + Name(name) + " закрыт чужим закрывающим тегом" + Name(otherName);
        case XML_ERR_TAG_NOT_FINISHED:
            return "текст кончился, а элемент" + Name(name) + " не закрыт";
        case XML_ERR_LTSLASH_REQUIRED:
        case XML_ERR_GT_REQUIRED:
            return "тег элемента не закрыт знаком «>»";
        case XML_ERR_DOCUMENT_END:
            // Both a text cut short and text after the root element.
            return "документ кончается не там, где должен: элементы не закрыты или после "
                   "корневого элемента есть лишний текст";
        case XML_ERR_DOCUMENT_EMPTY:
            return "в тексте нет ни одного элемента";
        case XML_ERR_ATTRIBUTE_NOT_STARTED:
        case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
            return "значение атрибута" + Name(name) + " должно стоять в кавычках";
        case XML_ERR_ATTRIBUTE_NOT_FINISHED:
            return "значение атрибута" + Name(name) + " не закрыто кавычкой";
        case XML_ERR_LT_IN_ATTRIBUTE:
            return "в значении атрибута" + Name(name) + " стоит знак «<»";
        case XML_ERR_ATTRIBUTE_REDEFINED:
            return "атрибут" + Name(name) + " указан дважды";
        case XML_ERR_EQUAL_REQUIRED:
            return "после имени атрибута нет знака «=»";
        case XML_ERR_SPACE_REQUIRED:
            return "между атрибутами нет пробела";
        case XML_ERR_NAME_REQUIRED:
            return "после знака «<» нет имени элемента";
        // Bad characters and bad character references (&#...;) share one sentence, which names
        // nothing.
        case XML_ERR_INVALID_CHAR:
        case XML_ERR_INVALID_CHARREF:
        case XML_ERR_INVALID_DEC_CHARREF:
        case XML_ERR_INVALID_HEX_CHARREF:
            return "недопустимый символ";
        // Encoding codes from the parser and from its converters alike, XML_IO_ENCODER included,
        // mean the bytes do not fit the encoding.
        case XML_ERR_INVALID_ENCODING:
        case XML_ERR_UNKNOWN_ENCODING:
        case XML_ERR_UNSUPPORTED_ENCODING:
        case XML_I18N_CONV_FAILED:
        case XML_IO_ENCODER:
            return "байты текста не соответствуют его кодировке";
        // An undeclared entity gets the same sentence whether libxml2 counts it as an error or as
        // a warning.
        case XML_ERR_UNDECLARED_ENTITY:
        case XML_WAR_UNDECLARED_ENTITY:
            return "ссылка на неизвестную сущность" + Name(name);
        case XML_ERR_ENTITYREF_SEMICOL_MISSING:
            return "ссылка на сущность не закрыта знаком «;»";
        case XML_ERR_ENTITY_LOOP:
            // libxml2 says so of a loop and of an expansion far beyond the
            // text that declares it.
            return "сущности ссылаются сами на себя или разворачиваются в текст, во много раз "
                   "больший самого файла";
        case XML_ERR_COMMENT_NOT_FINISHED:
            return "комментарий не закрыт";
        case XML_ERR_CDATA_NOT_FINISHED:
            return "раздел CDATA не закрыт";
        case XML_ERR_PI_NOT_FINISHED:
        case XML_ERR_XMLDECL_NOT_FINISHED:
            return "инструкция обработки не закрыта";
        case XML_ERR_RESERVED_XML_NAME:
            return "объявление XML стоит не в начале текста";
        case XML_ERR_DOCTYPE_NOT_FINISHED:
        case XML_ERR_EXT_SUBSET_NOT_FINISHED:
            return "объявление типа документа не закрыто";
        case XML_ERR_NOT_WELL_BALANCED:
            return "элементы вложены неправильно";
        // Every other code gets the general sentence.
        default:
            return "нарушена разметка XML";
    }
}

// Lower-cases ASCII letters, then looks for any of the marks: "Excessive depth in document"
// becomes "excessive depth in document" and matches.
bool IsParserLimit(const std::string& message) {
    std::string text = message;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* mark : {"huge", "too long", "too big", "too deep", "excessive depth"}) {
        if (text.find(mark) != std::string::npos) return true;
    }
    return false;
}

// The default-limits text also says which reports are read with the limits lifted.
std::string ParserLimitText(bool lifted) {
    if (lifted) return "элементы вложены глубже 2048 уровней или текст длиннее 1 ГБ";
    return "текст, значение атрибута или комментарий длиннее 10 МБ или элементы вложены глубже "
           "256 уровней. Без этих пределов читаются отчеты в кодировке windows-1251 или UTF-8 "
           "без объявлений сущностей (<!ENTITY>)";
}

}  // namespace tarvik::xml
