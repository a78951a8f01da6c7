#pragma once

// The classes of the texts library, for headers that only name them.
class PCsvExport;
class PCsvImport;
class PDesignDocument;
class PDialogsHtml;
class PLanguagePurge;
class PTextsHost;
