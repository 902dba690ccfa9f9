#pragma once

// UpdateFiles on a directory of the disk. Every name is opened relative to the directory's own
// descriptor, so a name can reach nothing outside it, and a symbolic link is never followed.

#include "update/UpdateFiles.h"

#include <string>

class DirectoryFiles : public UpdateFiles {
public:
    explicit DirectoryFiles(const std::string& directory);
    ~DirectoryFiles() override;
    DirectoryFiles(const DirectoryFiles&) = delete;
    DirectoryFiles& operator=(const DirectoryFiles&) = delete;

    Opened openInput(const std::string& name) override;
    Created create(const std::string& name) override;
    IoStatus replace(const std::string& from, const std::string& to) override;
    void remove(const std::string& name) override;
    IoStatus syncDirectory() override;

private:
    int m_dir = -1;
    std::string m_openFailure; // why the directory itself could not be opened
};
