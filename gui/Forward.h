#pragma once

class SGui;
struct SAPPSTATE;
