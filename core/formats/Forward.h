#pragma once

// Declarations of the library's types, for headers that only name them.
class SJsonArray;
class SJsonItem;
class SJsonObj;
class SJsonParser;
class SJsonTeardown;
class SJsonValue;
class SJsonWriter;
class SProtobuf;
class SXmlItem;
struct JSON_HOOK;
struct MD5_CTX;
struct XML_DOCUMENT;
struct ZIP_ITEM;
struct ZIP_READER;
