// icon-crop: the centred square of a picture, scaled down to an icon's size.
// The build uses it for icons drawn larger than they are shown; averaging
// over the source pixels keeps thin lines visible as fainter ones.
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: icon-crop IN.png SIDE OUT.png SIZE\n");
        return 2;
    }
    const int side = std::atoi(argv[2]);
    const int size = std::atoi(argv[4]);
    QImage in;
    if (!in.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "icon-crop: cannot read %s\n", argv[1]);
        return 1;
    }
    if (side < 1 || size < 1 || side > in.width() || side > in.height()) {
        std::fprintf(stderr, "icon-crop: a %dx%d square does not fit %s\n", side, side, argv[1]);
        return 2;
    }
    const QImage square = in.copy((in.width() - side) / 2, (in.height() - side) / 2, side, side);
    const QImage icon = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon-crop: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
