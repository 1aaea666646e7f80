´	ºÍ!¸LÍ!Hello
$