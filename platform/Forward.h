#pragma once

// Declarations of the library's types, for headers that only name them.

namespace platform {
class AtomicFileWriter;
class AudioDevice;
class AudioMixer;
class AudioReader;
class Bitmap;
class FolderWatch;
class HttpDownload;
class MediaContainer;
class MediaInput;
class SoundBuffer;
class VideoReader;
} // namespace platform
