#pragma once

// Creates a local folder with every missing parent; true when it exists afterwards.
bool CreateFolderTree(const char* path);
