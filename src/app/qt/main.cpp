// zorvan: the chat bot «Гомбрик» in a desktop window.
#include "app/qt/zorvan_app.h"

int main(int argc, char** argv) {
  zorvan::qt::CZorvanApp app(argc, argv);
  return app.initInstance();
}
